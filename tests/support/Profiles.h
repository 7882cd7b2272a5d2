#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LogCapture.h"

namespace vesk_test {

// Profile file fragments, attributes in the order the loader requires.
std::string packageElement(const std::string& name, const std::string& preview = "1920x1080",
                           const std::string& video = "1280x720",
                           const std::string& picture = "4000x3000",
                           const std::string& fpsRange = "5,30");
std::string evictedElement(const std::string& coming, const std::string& still);
std::string profileDocument(const std::string& body);

// The info lines a record produces when it is built and when it is dumped.
LogLine packageBuiltLine(const std::string& name, const std::string& preview,
                         const std::string& video, const std::string& picture, int minFps,
                         int maxFps);
LogLine evictedBuiltLine(const std::string& coming, const std::string& still);

// The built line of a packageElement() with its default attributes.
LogLine packageBuiltLine(const std::string& name);

LogLine malformedLine(int line, const std::string& expatError);

// A whole file and what loading it must give: the registry as describe()
// writes it, and every line logged.
struct LoadCase {
    const char* label;
    std::string content;
    std::string registry;
    std::vector<LogLine> lines;
};

// Names the case instead of dumping its bytes, padding included.
void PrintTo(const LoadCase& c, std::ostream* os);

}  // namespace vesk_test

namespace android {
class VeskZuvCamProfiles;
}

namespace vesk_test {

// A registry in one line: package slots by name and pairings as coming>still,
// null slots as NULL, e.g. "P[com.a,NULL] E[com.b>com.c]".
std::string describe(const android::VeskZuvCamProfiles& profiles);

}  // namespace vesk_test
