// The process environment as the program sees it: every entry NAME=value, in order.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> EnvironmentEntries();
