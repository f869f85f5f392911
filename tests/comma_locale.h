#pragma once
// Runs part of a test under a locale whose decimal separator is the comma (de_DE.UTF-8), as a
// user in much of Europe runs the program, and puts the previous numeric locale back after it.
// scripts/setup generates the locale; a machine without it fails the test with that hint rather
// than skipping it unseen.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class CommaLocale {
  public:
    CommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return active_; }

  private:
    std::string previous_;
    bool active_ = false;
};

#define ASSERT_COMMA_LOCALE(locale)                                                      \
    ASSERT_TRUE((locale).Active()) << "the locale de_DE.UTF-8 is not installed; scripts/setup " \
                                      "generates it"
