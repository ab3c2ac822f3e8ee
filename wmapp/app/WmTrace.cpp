/*
 * Holds the two trace switches and writes each formatted trace line either to Zelvo.txt or to the
 * console.
 */
#include "wmapp/app/WmTrace.h"

#include "platform/TraceWriter.h"

bool g_bTraceToFile = false;
bool g_bTraceToConsole = false;

// Modes other than 1 and 2 turn both off, and the two switches are never on together.
void SetTraceMode(unsigned long debugMode) {
    g_bTraceToFile = debugMode == 1;
    g_bTraceToConsole = debugMode == 2;
}

void TracePrint(const char* format, ...) {
    // Skips formatting entirely while tracing is off; if both switches were set directly, the file
    // wins.
    if (!g_bTraceToFile && !g_bTraceToConsole) return;
    va_list args;
    va_start(args, format);
    const std::string line = TraceWriter::FormatLine(format, args);
    va_end(args);
    TraceWriter::WriteLine(g_bTraceToFile ? TraceWriter::Target::File : TraceWriter::Target::Console, "Zelvo.txt",
                           line);
}
