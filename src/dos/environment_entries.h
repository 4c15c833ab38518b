// The process environment as the program sees it: every entry NAME=value, in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> EnvironmentEntries();
// The same entries in place, without a copy of each; the walk stops where visit
// gives false.
void VisitEnvironmentEntries(const std::function<bool(std::string_view)>& visit);
