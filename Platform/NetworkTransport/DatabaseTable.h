#pragma once

#include "Platform/NetworkTransport/BitStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace transport
{
// Request ids of the table-database client; replies are 78 (table), 79 (unknown table) and 80
// (incorrect password).
enum DatabaseMessageID : uint8_t
{
    kIdDatabaseQuery = 75,
    kIdDatabaseUpdateRow = 76,
    kIdDatabaseRemoveRow = 77,
    kIdDatabaseQueryReply = 78,
    kIdDatabaseUnknownTable = 79,
    kIdDatabaseIncorrectPassword = 80,
};

enum class CellType : uint8_t
{
    kNumeric = 0,
    kText = 1,
    kBinary = 2,
};

// One cell, or one column update of a row.
struct DatabaseCell
{
    bool present = false;
    CellType type = CellType::kNumeric;
    double number = 0.0;
    std::string text;
    std::vector<uint8_t> bytes;
};

struct DatabaseColumnUpdate
{
    std::string name;
    DatabaseCell value;
};

// A table of a master server as a query returns it: named, typed columns and rows of cells.
struct DatabaseTable
{
    struct Column
    {
        std::string name;
        CellType type = CellType::kNumeric;
    };
    struct Row
    {
        uint32_t id = 0;
        std::vector<DatabaseCell> cells;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;

    void Write(BitStream& stream) const;
    // False for a table the stream does not wholly hold; counts from the wire are checked against
    // the bytes left before anything is sized by them.
    bool Read(BitStream& stream);
};

// The client side of the table database: the request messages. Each starts with its id and the
// caller's 3-byte header; texts and byte strings are a 32-bit length and their bytes.
class DatabaseRequests
{
public:
    static void WriteRowUpdate(BitStream& stream, const uint8_t (&header)[3], const std::string& table,
        const std::string& password, uint8_t mode, const int64_t rowID, const std::vector<DatabaseColumnUpdate>& row);
    static void WriteQuery(
        BitStream& stream, const uint8_t (&header)[3], const std::string& table, const std::string& password);
    static void WriteRemoveRow(BitStream& stream, const uint8_t (&header)[3], const std::string& table,
        const std::string& password, uint32_t rowID);

    static void WriteText(BitStream& stream, const std::string& text);
    static bool ReadText(BitStream& stream, std::string& text);
    static void WriteCell(BitStream& stream, const DatabaseCell& cell);
    static bool ReadCell(BitStream& stream, CellType type, DatabaseCell& cell);
};
} // namespace transport
