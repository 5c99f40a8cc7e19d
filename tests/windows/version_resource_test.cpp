// What Windows reads from a built program's resources (Explorer's properties, the installer,
// the task manager): the version information, the manifest and the icons of rivanta.rc, read
// back through the system's own calls from the GUI program beside this one.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring besideThisProgram(const wchar_t *name)
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Loads the program's version block into `info` before each test. VerQueryValueW returns pointers
// into that buffer, not copies, so they hold only while `info` is neither resized nor destroyed.
class VersionResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
        // A size of 0 means that the block could not be read. A fatal failure in SetUp() keeps the
        // test body from running on an empty buffer.
        ASSERT_GT(size, 0u) << "no version information (error " << GetLastError() << ")";
        info.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    }

    std::wstring text(const wchar_t *name)
    {
        // The block's name is the language and the code page in hexadecimal: 0409 is US English
        // and 04b0 is 1200, Unicode. The same pair is checked as numbers under
        // \VarFileInfo\Translation.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        void *value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
            return L"<missing>";
        // For strings the length counts characters with the closing null, so "rivanta" is reported
        // as 8 and 7 are kept. The test for 0 above keeps this subtraction from wrapping.
        return std::wstring(static_cast<const wchar_t *>(value), length - 1);
    }

    const std::wstring program = besideThisProgram(L"win32_console_child.exe");
    std::vector<unsigned char> info;
};

TEST_F(VersionResource, NumbersAreTheVersionAndTheBuild)
{
    void *value = nullptr;
    UINT length = 0;
    // The path "\" asks for the fixed, binary part of the version block, which is kept apart from
    // the strings.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two numbers, the first in its high word: 1.4 is 0x00010004 and 5.25 is
    // 0x00050019, together 1.4.5.25.
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 4u);
    EXPECT_EQ(fixed->dwFileVersionLS, (5u << 16) | 25u);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

TEST_F(VersionResource, TextsNameTheProgramAndItsMaker)
{
    const struct {
        const wchar_t *name;
        const wchar_t *value;
    } cases[] = {
        {L"FileVersion", L"1.4.5+25"},         {L"ProductVersion", L"1.4.5+25"}, {L"CompanyName", L"Qorvix"},
        {L"ProductName", L"rivanta"},          {L"FileDescription", L"rivanta"}, {L"InternalName", L"rivanta"},
        {L"OriginalFilename", L"rivanta.exe"},
    };
    // An absent entry comes back as "<missing>", so it fails here under its own name and the loop
    // goes on to the rest.
    for (const auto &c : cases)
        EXPECT_EQ(text(c.name), c.value) << "for " << std::string(c.name, c.name + wcslen(c.name));

    struct Translation {
        WORD language, codePage;
    } *translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
    // The value is an array of language and code page pairs; a length of 4 bytes means exactly one
    // pair.
    ASSERT_EQ(length, sizeof(Translation));
    EXPECT_EQ(translation->language, 0x409);
    EXPECT_EQ(translation->codePage, 1200);
}

TEST(ProgramResources, TheManifestAndBothIconsAreThere)
{
    const std::wstring program = besideThisProgram(L"win32_console_child.exe");
    // Loaded as data, the program is mapped for its resources only and none of its code runs.
    const HMODULE module =
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    const HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const char *bytes = static_cast<const char *>(LockResource(LoadResource(module, manifest)));
    // A resource has no closing null, so its length comes from SizeofResource. The string is a
    // copy, while `bytes` points into the module and ends with FreeLibrary.
    const std::string text(bytes, SizeofResource(module, manifest));
    EXPECT_NE(text.find("PerMonitorV2</dpiAwareness>"), std::string::npos);
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
    // One icon group is filed under a number and the other under a string, so each needs its own
    // form of lookup.
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    EXPECT_NE(FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14)), nullptr);
    FreeLibrary(module);
}

}  // namespace
