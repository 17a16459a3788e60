// The web addresses the desktop's browser is given, and the seam that keeps
// tests from starting one.
#include "platform/webbrowser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks address by address what webAddress accepts, then swaps the global webOpener for a
// recorder to check what openWebAddress hands on and returns.
TEST(WebBrowser, WhichAddressesAreOpenedAndAs) {
  struct Case {
    const char* address;
    const char* url;  // nullptr: not opened
  };
  const std::vector<Case> cases = {
      {"https://example.org/brisvik/", "https://example.org/brisvik/"},
      {"  http://example.org/a?b=1,2,3  ", "http://example.org/a?b=1,2,3"},
      {"www.example.se/produkter,markiser", "http://www.example.se/produkter,markiser"},
      {"example.se", "http://example.se"},
      {"ftp://example.org/file", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"/etc/passwd", nullptr},
      {"-", nullptr},
      {"", nullptr},
      {"rm -rf ~; x.example", nullptr},
  };
  for (const auto& c : cases) {
    const auto url = platform::webAddress(QString::fromUtf8(c.address));
    if (c.url) {
      // A fatal check, since the next line dereferences the result.
      ASSERT_TRUE(url) << c.address;
      EXPECT_EQ(url->toString().toStdString(), c.url);
    } else {
      EXPECT_FALSE(url) << c.address;
    }
  }
}

TEST(WebBrowser, TheOpenerSeesTheUrlAndItsAnswerIsReturned) {
  const auto saved = platform::webOpener;
  std::vector<QUrl> opened;
  bool answer = true;
  // Captures by reference, so the later change of answer reaches the opener already installed.
  platform::webOpener = [&](const QUrl& url) {
    opened.push_back(url);
    return answer;
  };
  EXPECT_TRUE(platform::openWebAddress(QStringLiteral("www.example.se")));
  EXPECT_FALSE(platform::openWebAddress(QStringLiteral("mailto:info@example.se")));  // never handed on
  answer = false;
  EXPECT_FALSE(platform::openWebAddress(QStringLiteral("https://example.org")));  // no browser took it
  // Put back before the ASSERT, which leaves the test on failure and would strand an opener that
  // refers to dead locals.
  platform::webOpener = saved;
  // Three calls, two recorded: the mailto address is missing.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].host(), QStringLiteral("www.example.se"));
}

}  // namespace
