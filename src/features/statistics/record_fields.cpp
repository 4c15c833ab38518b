#include "features/statistics/record_fields.h"

#include <bit>

#include "dos/dos_text.h"

namespace {

std::uint64_t LittleEndian(const std::string& record, std::size_t offset, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint64_t>(ByteAt(record, offset + i));
  return v;
}

}  // namespace

int ByteAt(const std::string& record, std::size_t offset) {
  return offset < record.size() ? static_cast<unsigned char>(record[offset]) : 0;
}

std::int16_t Int16At(const std::string& record, std::size_t offset) {
  return static_cast<std::int16_t>(LittleEndian(record, offset, 2));
}

std::int32_t Int32At(const std::string& record, std::size_t offset) {
  return static_cast<std::int32_t>(LittleEndian(record, offset, 4));
}

double DoubleAt(const std::string& record, std::size_t offset) {
  return std::bit_cast<double>(LittleEndian(record, offset, 8));
}

std::string FieldAt(const std::string& record, std::size_t offset, std::size_t width) {
  if (offset >= record.size()) return std::string();
  return CleanText(record.substr(offset, width));
}
