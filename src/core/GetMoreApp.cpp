#include "core/GetMoreApp.h"

// Stand-in until the request is built: no answer, so neither callback runs.
void GetMoreApp::getMoreAppFinished(Finished, Failed, QObject *)
{
}
