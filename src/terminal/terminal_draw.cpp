// Drawing the screen model on the terminal, in the terminal's colours.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "terminal/curses_library.h"
#include "terminal/terminal.h"
#include "terminal/terminal_parts.h"

namespace korvanth {

namespace {

// Colours are -1 (the terminal's own) and the 16 palette numbers.
constexpr int paletteSize = 16;
constexpr int colourSlots = paletteSize + 1;

// The text palette counts blue, green, cyan, red... where ANSI counts red, green,
// yellow, blue...: 0 and 7 are black and light grey in both.
constexpr std::array<short, 8> paletteToCurses{
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN, COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

struct DrawState {
    bool colours = false;
    bool defaultColours = false;
    bool redrawAll = false;
    int nextPair = 1;
    std::array<short, colourSlots * colourSlots> pairs{};  // 0: not allocated yet
    int promptRow = 0;
};

DrawState state;

short cursesColour(int colour, bool foreground) {
    if (colour < 0 || colour >= paletteSize) {
        if (state.defaultColours) return -1;
        return foreground ? COLOR_WHITE : COLOR_BLACK;
    }
    short base = paletteToCurses[static_cast<std::size_t>(colour % 8)];
    if (colour >= 8 && *curses().colours >= paletteSize) return static_cast<short>(base + 8);
    return base;
}

// Pairs are made as combinations first appear, since terminals offer few of them;
// bright foregrounds on a terminal of 8 colours are shown bold instead.
attr_t colourAttributes(int foreground, int background) {
    if (!state.colours) return A_NORMAL;
    int fgSlot = (foreground >= 0 && foreground < paletteSize) ? foreground + 1 : 0;
    int bgSlot = (background >= 0 && background < paletteSize) ? background + 1 : 0;
    std::size_t slot = static_cast<std::size_t>(fgSlot * colourSlots + bgSlot);
    if (state.pairs[slot] == 0) {
        if (fgSlot == 0 && bgSlot == 0 && state.defaultColours) return A_NORMAL;
        if (state.nextPair >= *curses().colourPairs) return A_NORMAL;
        short pair = static_cast<short>(state.nextPair++);
        curses().init_pair(pair, cursesColour(foreground, true), cursesColour(background, false));
        state.pairs[slot] = pair;
    }
    attr_t attributes = COLOR_PAIR(state.pairs[slot]);
    if (foreground >= 8 && foreground < paletteSize && *curses().colours < paletteSize) attributes |= A_BOLD;
    return attributes;
}

chtype shownCharacter(char character) {
    unsigned char byte = static_cast<unsigned char>(character);
    return (byte >= 32 && byte <= 126) ? byte : ' ';
}

// The row below the last row that holds a character, where the shell's prompt
// belongs once the program has ended.
int rowAfterContent(const ScreenModel& screen) {
    int last = 0;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (cellAt(screen, row, column).character != ' ') {
                last = row;
                break;
            }
        }
    }
    return last;
}

// The model's row that the terminal's top row shows: the first, unless the terminal has
// fewer rows than the model and the cursor's row, the prompt being answered, would be
// cut off; then the view moves down just far enough to show it on the bottom row.
int firstShownRow(const ScreenModel& screen) {
    const int lines = *curses().lines;
    if (lines >= screenRows) return 1;
    return std::clamp(screen.cursorRow - lines + 1, 1, screenRows - std::max(lines, 1) + 1);
}

}  // namespace

void startTerminalColours() {
    // NO_COLOR set and not empty asks every program for the terminal's own colours.
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && *noColour != '\0') return;
    if (!curses().has_colors() || curses().start_color() == ERR) return;
    state.colours = true;
    state.defaultColours = curses().use_default_colors() == OK;
}

void redrawAllAtNextDraw() { state.redrawAll = true; }

int terminalPromptRow() { return state.promptRow; }

void drawScreen(const ScreenModel& screen) {
    if (!terminalIsLive()) return;
    const CursesLibrary& library = curses();
    WINDOW* window = *library.screen;
    const int lines = *library.lines;
    const int columns = *library.columns;
    if (state.redrawAll) {
        library.clearok(*library.current, TRUE);
        state.redrawAll = false;
    }
    attr_t border = colourAttributes(screen.border, screen.border);
    const int firstRow = firstShownRow(screen);
    int shownRows = std::min(lines, screenRows - firstRow + 1);
    int shownColumns = std::min(columns, screenColumns);
    for (int row = 0; row < lines; ++row) {
        for (int column = 0; column < columns; ++column) {
            chtype shown = ' ' | border;
            if (row < shownRows && column < shownColumns) {
                const Cell& cell = cellAt(screen, row + firstRow, column + 1);
                shown = shownCharacter(cell.character) | colourAttributes(cell.foreground, cell.background);
            }
            if (library.wmove(window, row, column) != ERR) library.waddch(window, shown);
        }
    }
    int cursorRow = std::clamp(screen.cursorRow - firstRow + 1, 1, std::max(shownRows, 1)) - 1;
    int cursorColumn = std::clamp(screen.cursorColumn, 1, std::max(shownColumns, 1)) - 1;
    library.wmove(window, cursorRow, cursorColumn);
    library.wrefresh(window);
    state.promptRow = std::max(rowAfterContent(screen) - (firstRow - 1), 0);
}

void terminalBeep() {
    if (terminalIsLive()) curses().beep();
}

}  // namespace korvanth
