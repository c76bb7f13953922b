#include "library/LibraryRequest.h"
#include "support/PageBound.h"
#include "support/SignedOutScreenTest.h"

using LibraryRequestTest = testsupport::SignedOutScreenTest;

// The feedback form's answer and the advertisement list are a few hundred
// bytes: one past the bound of a page is refused.
TEST_F(LibraryRequestTest, EachRequestRefusesAnAnswerPastAPage)
{
    EXPECT_TRUE(testsupport::refusesAnAnswerPastAPage(server, LibraryRequest::feedback(QStringLiteral("很好"))));
    EXPECT_TRUE(testsupport::refusesAnAnswerPastAPage(server, LibraryRequest::advertisements()));
}
