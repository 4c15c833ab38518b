// Fields of fixed-length bulletin-board records: little-endian numbers, doubles and
// text fields at offsets. Bytes beyond the end of a short record count as zero.
// Private to features/statistics/.
#pragma once

#include <cstdint>
#include <string>

int ByteAt(const std::string& record, std::size_t offset);
std::int16_t Int16At(const std::string& record, std::size_t offset);
std::int32_t Int32At(const std::string& record, std::size_t offset);
double DoubleAt(const std::string& record, std::size_t offset);
// The cleaned text of a field (zero bytes as blanks, blanks removed at both ends).
std::string FieldAt(const std::string& record, std::size_t offset, std::size_t width);
