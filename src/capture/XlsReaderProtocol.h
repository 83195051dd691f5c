#pragma once

// How the .xls reader program (pallora-xls) and the program that starts it
// talk.  The program is started as
//
//   pallora-xls --rows N --columns N --max-text N --memory-limit BYTES
//               [--sheet NAME] FILE
//
// and writes to its standard output, every line ending in "\n":
//
//   pallora-xls 1                       first line
//   sheet <bytes>  + that many bytes    the name of the worksheet read
//   int <row> <column> <value>          a whole number
//   num <row> <column> <value>          a number, written with 17 digits
//   text <row> <column> <bytes>         followed by that many bytes of UTF-8
//   long <row> <column>                 a text longer than --max-text allows
//   error <code> <bytes>                followed by that many bytes: why not
//   end                                 last line
//
// Rows and columns count from 1.  A text is written only when it has no
// more than 4 x max-text bytes, so what the program reads is bounded by
// rows x columns x max-text, whatever the file holds.
namespace XlsReaderProtocol
{
inline constexpr char Greeting[] = "pallora-xls 1";
inline constexpr char ProgramName[] = "pallora-xls";
// Error codes; the reader program knows no others.
inline constexpr char Damaged[] = "damaged";
inline constexpr char TooLarge[] = "toolarge";
inline constexpr char Encrypted[] = "encrypted";
inline constexpr char NoSheet[] = "nosheet";
} // namespace XlsReaderProtocol
