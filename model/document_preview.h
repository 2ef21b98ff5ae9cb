// The first page's thumbnail of a document file, read from the header without reading the
// pages: what the open dialog shows for a document before it is opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// Documents older than this carry no thumbnail worth showing.
constexpr int kFirstPreviewVersion = 3;

// 120 x 90 RGB555 cells, top row first; nothing for a file that is not a document of a
// previewed version, has no pages, or ends early. Never throws for a damaged file.
std::optional<std::vector<uint16_t>> ReadDocumentThumbnail(std::span<const uint8_t> bytes);
// Only files named *.kvd (any case) are read.
std::optional<std::vector<uint16_t>> ReadDocumentThumbnail(const std::filesystem::path& path);
