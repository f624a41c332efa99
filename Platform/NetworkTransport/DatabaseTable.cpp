/*
 * Turns database requests, cells and whole tables into bits and reads cells and tables back.
 * Lengths, counts and row ids go in network byte order, while numeric cells go as the memory image
 * of the double. A cell does not carry its own type: a table gives it once per column and a row
 * update writes it before each cell, so a reader must know the type before ReadCell. Reads and
 * writes must keep the same field order, since nothing in the stream marks where a field begins.
 */
#include "Platform/NetworkTransport/DatabaseTable.h"

namespace transport
{
namespace
{
// A length from the wire is trusted only as far as the bytes that follow it.
bool ReadLength(BitStream& stream, uint32_t& length, uint32_t elementBits)
{
    // The length is read first, so the unread bits no longer include it. The product is taken in
    // 64 bits: 536870912 elements of 8 bits would wrap to 0 in 32 bits and pass.
    return stream.ReadInt32(length) && static_cast<uint64_t>(length) * elementBits <= stream.GetNumberOfUnreadBits();
}

void WriteHeader(
    BitStream& stream, uint8_t id, const uint8_t (&header)[3], const std::string& table, const std::string& password)
{
    stream.WriteUInt8(id);
    stream.WriteBytes(header, sizeof(header));
    DatabaseRequests::WriteText(stream, table);
    DatabaseRequests::WriteText(stream, password);
}
} // namespace

void DatabaseRequests::WriteText(BitStream& stream, const std::string& text)
{
    stream.WriteInt32(static_cast<uint32_t>(text.size()));
    stream.WriteBytes(text.data(), text.size());
}

// A false result can come before or after text is resized, so its content counts only on true. An
// empty text is a zero length with no bytes after it.
bool DatabaseRequests::ReadText(BitStream& stream, std::string& text)
{
    uint32_t length = 0;
    if (!ReadLength(stream, length, 8))
        return false;
    text.resize(length);
    return stream.ReadBytes(text.data(), length);
}

// An absent cell is the single byte 0. A present one is the byte 1 and then the field its type
// selects; the other value fields are not sent.
void DatabaseRequests::WriteCell(BitStream& stream, const DatabaseCell& cell)
{
    stream.WriteUInt8(cell.present ? 1 : 0);
    if (!cell.present)
        return;
    switch (cell.type)
    {
    case CellType::kNumeric:
        stream.WriteBytes(&cell.number, sizeof(cell.number));
        break;
    case CellType::kText:
        WriteText(stream, cell.text);
        break;
    case CellType::kBinary:
        stream.WriteInt32(static_cast<uint32_t>(cell.bytes.size()));
        stream.WriteBytes(cell.bytes.data(), cell.bytes.size());
        break;
    }
}

bool DatabaseRequests::ReadCell(BitStream& stream, CellType type, DatabaseCell& cell)
{
    // Clearing first keeps values of an earlier read out of a reused cell, also when the cell
    // turns out absent.
    cell = DatabaseCell {};
    cell.type = type;
    uint8_t present = 0;
    if (!stream.ReadUInt8(present))
        return false;
    cell.present = present != 0;
    if (!cell.present)
        return true;
    switch (type)
    {
    case CellType::kNumeric:
        return stream.ReadBytes(&cell.number, sizeof(cell.number));
    case CellType::kText:
        return ReadText(stream, cell.text);
    case CellType::kBinary:
    {
        uint32_t length = 0;
        if (!ReadLength(stream, length, 8))
            return false;
        cell.bytes.resize(length);
        return stream.ReadBytes(cell.bytes.data(), length);
    }
    }
    // Reached only for a present cell whose type is none of the three.
    return false;
}

void DatabaseRequests::WriteRowUpdate(BitStream& stream, const uint8_t (&header)[3], const std::string& table,
    const std::string& password, uint8_t mode, const int64_t rowID, const std::vector<DatabaseColumnUpdate>& row)
{
    WriteHeader(stream, kIdDatabaseUpdateRow, header, table, password);
    stream.WriteUInt8(mode);
    // One bit tells whether a row id follows: -1 writes just a 0 bit, while row 0 writes a 1 bit
    // and 32 bits of id. What follows is no longer byte-aligned, so it has to be read through a
    // bit stream.
    stream.WriteBit(rowID >= 0);
    if (rowID >= 0)
        stream.WriteInt32(static_cast<uint32_t>(rowID));
    stream.WriteUInt8(static_cast<uint8_t>(row.size()));
    for (const DatabaseColumnUpdate& column : row)
    {
        WriteText(stream, column.name);
        stream.WriteUInt8(static_cast<uint8_t>(column.value.type));
        WriteCell(stream, column.value);
    }
}

void DatabaseRequests::WriteQuery(
    BitStream& stream, const uint8_t (&header)[3], const std::string& table, const std::string& password)
{
    WriteHeader(stream, kIdDatabaseQuery, header, table, password);
}

void DatabaseRequests::WriteRemoveRow(BitStream& stream, const uint8_t (&header)[3], const std::string& table,
    const std::string& password, uint32_t rowID)
{
    WriteHeader(stream, kIdDatabaseRemoveRow, header, table, password);
    stream.WriteInt32(rowID);
}

void DatabaseTable::Write(BitStream& stream) const
{
    stream.WriteInt32(static_cast<uint32_t>(columns.size()));
    for (const Column& column : columns)
    {
        DatabaseRequests::WriteText(stream, column.name);
        stream.WriteUInt8(static_cast<uint8_t>(column.type));
    }
    stream.WriteInt32(static_cast<uint32_t>(rows.size()));
    for (const Row& row : rows)
    {
        stream.WriteInt32(row.id);
        for (size_t i = 0; i < columns.size(); ++i)
        {
            // A row shorter than the column list is filled up with absent cells, and cells beyond
            // it are not sent. The column's type replaces the cell's own because the reader
            // decodes by column; a text cell under a numeric column therefore sends its number
            // field.
            DatabaseCell cell = i < row.cells.size() ? row.cells[i] : DatabaseCell {};
            cell.type = columns[i].type;
            DatabaseRequests::WriteCell(stream, cell);
        }
    }
}

// On false the table may be partly filled, so use its columns and rows only after true.
bool DatabaseTable::Read(BitStream& stream)
{
    columns.clear();
    rows.clear();
    uint32_t columnCount = 0;
    // A column costs at least its length and type, a row at least its id and a byte per cell.
    if (!ReadLength(stream, columnCount, 40))
        return false;
    columns.resize(columnCount);
    for (Column& column : columns)
    {
        uint8_t type = 0;
        // Types above 2 are refused before the cast, so ReadCell below meets only the three known
        // ones.
        if (!DatabaseRequests::ReadText(stream, column.name) || !stream.ReadUInt8(type) || type > 2)
            return false;
        column.type = static_cast<CellType>(type);
    }
    uint32_t rowCount = 0;
    // With 2 columns a row takes at least 48 bits, so 96 unread bits admit at most 2 rows. The
    // column count already passed the 40-bit check, which keeps this sum within 32 bits.
    if (!ReadLength(stream, rowCount, 32 + 8 * columnCount))
        return false;
    rows.resize(rowCount);
    for (Row& row : rows)
    {
        if (!stream.ReadInt32(row.id))
            return false;
        row.cells.resize(columnCount);
        for (uint32_t i = 0; i < columnCount; ++i)
        {
            if (!DatabaseRequests::ReadCell(stream, columns[i].type, row.cells[i]))
                return false;
        }
    }
    return true;
}
} // namespace transport
