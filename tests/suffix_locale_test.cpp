// A file's suffix is recognised whatever the host's locale: in a Turkish one, tolower('I') is not
// 'i', which turned LAMP.IES into a file of no format.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "sdk/filename.h"

namespace {

// Sets the locale for the test's life, and restores the one before.
class LocaleSet {
 public:
  explicit LocaleSet(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    set_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleSet() { std::setlocale(LC_ALL, previous_.c_str()); }
  LocaleSet(const LocaleSet&) = delete;
  LocaleSet& operator=(const LocaleSet&) = delete;
  bool set() const { return set_; }

 private:
  std::string previous_;
  bool set_ = false;
};

TEST(SuffixLocaleTest, SuffixesFoldByAsciiInATurkishLocale) {
  for (const char* locale : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
    SCOPED_TRACE(locale);
    const LocaleSet turkish(locale);
    if (!turkish.set()) {
      GTEST_SKIP() << "the locale " << locale << " is not installed (localedef -i tr_TR -f ...)";
    }
    EXPECT_TRUE(Filename("LAMP.IES").CheckSuffix("ies"));
    EXPECT_TRUE(Filename("lamp.Ies").CheckSuffix("ies"));
    EXPECT_TRUE(Filename("LAMP.LDT").CheckSuffix("ldt"));
    EXPECT_FALSE(Filename("LAMP.\xfd"
                          "ES")
                     .CheckSuffix("ies"));  // dotless i in ISO-8859-9
  }
}

}  // namespace
