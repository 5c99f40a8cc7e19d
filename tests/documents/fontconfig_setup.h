#pragma once

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace rivanta::test {

// The first font map makes Pango load the machine's fontconfig setup on a thread of its own, and
// fontconfig keeps that until FcFini. Loading it before, and releasing it after all tests, keeps
// the leak checker's report to what documents themselves leave behind.
class FontconfigSetup : public ::testing::Environment {
public:
    static void load()
    {
        static const bool loaded = FcInit();
        s_loaded = loaded;
    }
    void TearDown() override
    {
        if (s_loaded)
            FcFini();
    }

private:
    static inline bool s_loaded = false;
};

}  // namespace rivanta::test
