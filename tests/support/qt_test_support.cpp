/*
 * Turns a future's stored exception into text and switches the process's time zone, with
 * takeTestZoneFromEnvironment run first to record the zone that an empty name later restores.
 */
#include "qt_test_support.h"

#include "store/store_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

namespace rivanta::test {

std::optional<QString> failureOf(const QFuture<void> &future)
{
    try {
        // Waiting rethrows the stored exception; the copy shares the const future's state.
        QFuture<void>(future).waitForFinished();
    } catch (const StoreError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

namespace {

std::string s_startZone, s_zone;

}  // namespace

void takeTestZoneFromEnvironment()
{
    s_startZone = s_zone = std::getenv("TZ") ? std::getenv("TZ") : "";
#ifdef Q_OS_WIN
    _putenv("TZ=");
    _tzset();
#endif
}

std::string testZone()
{
    return s_zone;
}

void setTestZone(const std::string &zone)
{
    const std::string name = zone.empty() ? s_startZone : zone;
#ifdef Q_OS_WIN
    // Offsets here count hours west of UTC, so Baghdad's UTC+3 is written -3.
    static const std::map<std::string, std::string> runtimeForms = {{"Asia/Baghdad", "AST-3"}, {"UTC", "UTC0"}};
    std::string setting = "TZ=";
    // For the starting zone the setting stays "TZ=", which removes the variable and brings back
    // Windows' own zone.
    if (name != s_startZone) {
        const auto form = runtimeForms.find(name);
        if (form == runtimeForms.end()) {
            ADD_FAILURE() << "no zone " << name << " for the C runtime of Windows";
            return;
        }
        setting += form->second;
    }
    _putenv(setting.c_str());
    _tzset();
#else
    if (name.empty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", name.c_str(), 1);
    ::tzset();
#endif
    s_zone = name;
}

}  // namespace rivanta::test
