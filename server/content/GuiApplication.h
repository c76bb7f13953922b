#pragma once

namespace guideserver {

// Text, pictures and PDFs are drawn with Qt, which needs a GUI application;
// this makes one (offscreen) unless there is one already. It lives until exit.
// Call it on the main thread.
void ensureGuiApplication();

} // namespace guideserver
