/*
 * Builds the bitmaps that stand in for objects with no face of their own on a page. Each named
 * icon is an 18-row table of palette letters that FromRows turns into pixels with alpha in the top
 * byte. Each key/value role icon is drawn by DrawRoleIcon: a pale tag holding a key glyph and, for
 * the roles HasOwnIcon lists, the role's number in small digits. Both sets are built once, on the
 * first call, into function-local static maps. Callers get pointers or references into those maps,
 * which stay valid for the rest of the program.
 */
#include "objects/placeholder_icons.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace tolvane {
namespace {

// Each icon is a table of palette letters, one string per row, top row first.
using IconRows = std::array<const char*, kPlaceholderIconSide>;

// Colours are written as 0xAARRGGBB with an alpha of 0xFF. Any letter not listed falls to the
// default and becomes a transparent pixel, so a mistyped letter shows as a hole rather than
// failing.
uint32_t PaletteColour(char c) {
  switch (c) {
    case 'k': return 0xFF000000u;  // black
    case 'd': return 0xFF404040u;  // dark grey
    case 'g': return 0xFF808080u;  // grey
    case 'l': return 0xFFC0C0C0u;  // light grey
    case 'w': return 0xFFFFFFFFu;  // white
    case 'y': return 0xFFFFF490u;  // note paper
    case 'Y': return 0xFFD8B040u;  // cardboard
    case 'b': return 0xFF2040C0u;  // blue
    case 'B': return 0xFF90B8F0u;  // light blue
    case 'r': return 0xFFC82020u;  // red
    case 'o': return 0xFFF09020u;  // orange
    case 'G': return 0xFF209030u;  // green
    case 'L': return 0xFF60E060u;  // light green
    case 'n': return 0xFF906030u;  // brown
    case 'p': return 0xFF9040A0u;  // purple
    default: return 0x00000000u;   // '.': transparent
  }
}

// a note: a yellow sheet with ruled lines
constexpr IconRows kNotepad = {
    "..................",
    "..nnnnnnnnnn......",
    "..nyyyyyyyynl.....",
    "..nyyyyyyyynll....",
    "..nyyyyyyyynlll...",
    "..nyggggggynnnnn..",
    "..nyyyyyyyyyyyyn..",
    "..nyyyyyyyyyyyyn..",
    "..nyggggggggggyn..",
    "..nyyyyyyyyyyyyn..",
    "..nyyyyyyyyyyyyn..",
    "..nyggggggggggyn..",
    "..nyyyyyyyyyyyyn..",
    "..nyyyyyyyyyyyyn..",
    "..nyggggggggggyn..",
    "..nyyyyyyyyyyyyn..",
    "..nnnnnnnnnnnnnn..",
    "..................",
};

// an HTML block: "</>" in a window
constexpr IconRows kHtml = {
    "..................",
    "..................",
    "..................",
    ".bbbbbbbbbbbbbbbb.",
    ".bBBBBBBBBBBBBBBb.",
    ".bBBBBBBBBBBBBBBb.",
    ".bwwwwwwwwwwwwwwb.",
    ".bwwwwrwwwkrwwwwb.",
    ".bwwwrwwwwkwrwwwb.",
    ".bwwrwwwwkwwwrwwb.",
    ".bwwwrwwwkwwrwwwb.",
    ".bwwwwrwkwwrwwwwb.",
    ".bwwwwwwkwwwwwwwb.",
    ".bwwwwwwwwwwwwwwb.",
    ".bbbbbbbbbbbbbbbb.",
    "..................",
    "..................",
    "..................",
};

// a binary block: "01 10"
constexpr IconRows kBinary = {
    "..................",
    ".kkkkkkkkkkkkkkkk.",
    ".kddddddddddddddk.",
    ".kddLLLddLddddddk.",
    ".kddLdLdLLddddddk.",
    ".kddLdLddLddddddk.",
    ".kddLdLddLddddddk.",
    ".kddLLLdLLLdddddk.",
    ".kddddddddddddddk.",
    ".kddddddddddddddk.",
    ".kdddLddLLLdddddk.",
    ".kddLLddLdLdddddk.",
    ".kdddLddLdLdddddk.",
    ".kdddLddLdLdddddk.",
    ".kddLLLdLLLdddddk.",
    ".kddddddddddddddk.",
    ".kkkkkkkkkkkkkkkk.",
    "..................",
};

// a launch point: an arrow leaving a window
constexpr IconRows kLancia = {
    "..................",
    "..................",
    "...........rrrrrr.",
    "............rrrrr.",
    "..............rrr.",
    ".bbbbbbbbbbbbrrrr.",
    ".bbbbbbbbbbbrr.rr.",
    ".bbbbbbbbbbrr...r.",
    ".bwwwwwwwwrrb.....",
    ".bwwwwwwwrrwb.....",
    ".bwwwwwwrrwwb.....",
    ".bwwwwwrrwwwb.....",
    ".bwwwwrrwwwwb.....",
    ".bwwwrrwwwwwb.....",
    ".bwwwwwwwwwwb.....",
    ".bwwwwwwwwwwb.....",
    ".bbbbbbbbbbbb.....",
    "..................",
};

// an anchor
constexpr IconRows kAncora = {
    "..................",
    ".......bbbb.......",
    ".......b..b.......",
    ".......b..b.......",
    ".......bbbb.......",
    "........bb........",
    ".....bbbbbbbb.....",
    "........bb........",
    "........bb........",
    "..b.....bb.....b..",
    ".bbb....bb....bbb.",
    "...bb...bb...bb...",
    "....bb..bb..bb....",
    "....bb..bb..bb....",
    ".....bb.bb.bb.....",
    "......bbbbbb......",
    ".......bbbb.......",
    "..................",
};

// a picture reference: a landscape with a link arrow
constexpr IconRows kImagelk = {
    "..................",
    "..................",
    ".gggggggggggggg...",
    ".gBBBBBBBBBBBBg...",
    ".gBBBBBBBBooBBg...",
    ".gBBBBBBBBooBBg...",
    ".gBBBBGBBBBBBBg...",
    ".gBBBGBGBBBBBBg...",
    ".gBBGBBBGBBBBBg...",
    ".gGGGGGGGGGGGGg...",
    ".gGGGGGGGkkkkkkkkk",
    ".gGGGGGGGkwwwwwwwk",
    ".ggggggggkwwrrrrwk",
    ".........kwwwrrrwk",
    ".........kwwrrrrwk",
    ".........kwrrwwrwk",
    ".........kwwwwwwwk",
    ".........kkkkkkkkk",
};

// a page or link reference: a sheet with a link arrow
constexpr IconRows kFogliolk = {
    "..................",
    ".gggggggg.........",
    ".gwwwwwwgl........",
    ".gwwwwwwgll.......",
    ".gwwwwwwgggg......",
    ".gwggggggwwg......",
    ".gwwwwwwwwwg......",
    ".gwggggggwwg......",
    ".gwwwwwwwwwg......",
    ".gwggggggwwg......",
    ".gwwwwwwwkkkkkkkkk",
    ".gwwwwwwwkwwwwwwwk",
    ".gwwwwwwwkwwrrrrwk",
    ".gwwwwwwwkwwwrrrwk",
    ".gwwwwwwwkwwrrrrwk",
    ".ggggggggkwrrwwrwk",
    ".........kwwwwwwwk",
    ".........kkkkkkkkk",
};

// the place of a page's text: a sheet marked "#"
constexpr IconRows kFoglio = {
    "..................",
    "..gggggggggg......",
    "..gwwwwwwwwgl.....",
    "..gwwwwwwwwgll....",
    "..gwggggggwglll...",
    "..gwwwwwwwwggggg..",
    "..gwwwwbwbwwwwwg..",
    "..gwwwbbbbbwwwwg..",
    "..gwwwwbwbwwwwwg..",
    "..gwwwbbbbbwwwwg..",
    "..gwwwwbwbwwwwwg..",
    "..gwwwwwwwwwwwwg..",
    "..gwwwwwwwwwwwwg..",
    "..gwggggggggggwg..",
    "..gwwwwwwwwwwwwg..",
    "..gwwwwwwwwwwwwg..",
    "..gggggggggggggg..",
    "..................",
};

// the main object, or a file: a box
constexpr IconRows kFond = {
    "..................",
    "..................",
    ".....nnnnnnnn.....",
    "....ynyyyyyyyy....",
    "....nyyyyyyyyy....",
    "...nnyyyyyyyyyn...",
    "..nnnnnnnnnnnnnn..",
    "..nYYYYYYYYYYYYn..",
    "..nYYYYYYYYYYYYn..",
    "..nYYYYnnnnYYYYn..",
    "..nYYYYnnnnYYYYn..",
    "..nYYYYYYYYYYYYn..",
    "..nYYYYYYYYYYYYn..",
    "..nYYYYYYYYYYYYn..",
    "..nYYYYYYYYYYYYn..",
    "..nYYYYYYYYYYYYn..",
    "..nnnnnnnnnnnnnn..",
    "..................",
};

// a width: a horizontal arrow marked X
constexpr IconRows kXcoord = {
    "..................",
    "..................",
    ".......r.r........",
    ".......r.r........",
    "........r.........",
    ".......r.r........",
    ".......r.r........",
    "..................",
    "..................",
    "..................",
    "g...k........k...g",
    "g..k..........k..g",
    "g.k............k.g",
    "gkkkkkkkkkkkkkkkkg",
    "g.k............k.g",
    "g..k..........k..g",
    "g...k........k...g",
    "..................",
};

// a height: a vertical arrow marked Y
constexpr IconRows kYcoord = {
    ".ggggggg..........",
    "....k.............",
    "...kkk............",
    "..k.k.k...........",
    ".k..k..k..........",
    "....k.............",
    "....k.............",
    "....k......r.r....",
    "....k......r.r....",
    "....k.......r.....",
    "....k.......r.....",
    "....k.......r.....",
    "....k.............",
    ".k..k..k..........",
    "..k.k.k...........",
    "...kkk............",
    "....k.............",
    ".ggggggg..........",
};

// parameters: three sliders
constexpr IconRows kPar = {
    "gggggggggggggggggg",
    "gwwwwwwwwwwwwwwwwg",
    "gwwwbbbwwwwwwwwwwg",
    "gwwwbbbwwwwwwwwwwg",
    "gwggbbbgggggggggwg",
    "gwwwbbbwwwwwwwwwwg",
    "gwwwbbbwwwwwwwwwwg",
    "gwwwwwwwwwbbbwwwwg",
    "gwwwwwwwwwbbbwwwwg",
    "gwggggggggbbbgggwg",
    "gwwwwwwwwwbbbwwwwg",
    "gwwwwwwwwwbbbwwwwg",
    "gwwwwwbbbwwwwwwwwg",
    "gwwwwwbbbwwwwwwwwg",
    "gwggggbbbgggggggwg",
    "gwwwwwbbbwwwwwwwwg",
    "gwwwwwbbbwwwwwwwwg",
    "gggggggggggggggggg",
};

// a hidden field: a field drawn in dashes
constexpr IconRows kHidden = {
    "..................",
    "..................",
    "..................",
    "..................",
    ".g.g.g.g.g.g.g.gg.",
    "..................",
    ".g.....l.l......g.",
    ".......l.l........",
    ".g.....lll......g.",
    ".......l.l........",
    ".g.....l.l......g.",
    "..................",
    ".g..............g.",
    ".g.g.g.g.g.g.g.g..",
    "..................",
    "..................",
    "..................",
    "..................",
};

// a live list: a list fed from the server
constexpr IconRows kDinlist = {
    "..................",
    ".ggggggggggggg....",
    ".gbbbbbbbbbbbg....",
    ".gbbbbbbbbbbbg....",
    ".gbbbbbbbbbbbg....",
    ".gwwwwwwwwwwwg....",
    ".gwwwwwwwwwwwg....",
    ".gwgggggggggwg....",
    ".gwwwwwwwwwwwg....",
    ".gwwwwwwwwwwwg....",
    ".gwgggggggggwg....",
    ".gwwwwwwwwwwGGGG..",
    ".gwwwwwwwwwGGGGGG.",
    ".gwgggggggGGGGwGGG",
    ".gwwwwwwwwGwwwwwGG",
    ".gwwwwwwwwGGGGwGGG",
    ".ggggggggggGGGGGG.",
    "............GGGG..",
};

// free output: markup fed from the server
constexpr IconRows kDinhtml = {
    "..................",
    ".ggggggggggggg....",
    ".gwwwwwwwwwwwg....",
    ".gwwwwwwwwwwwg....",
    ".gwwwwwwwwwwwg....",
    ".gwwwrwwwrwwwg....",
    ".gwwrwwwwwrwwg....",
    ".gwrwwwwwwwrwg....",
    ".gwwrwwwwwrwwg....",
    ".gwwwrwwwrwwwg....",
    ".gwwwwwwwwwwwg....",
    ".gwwwwwwwwwwGGGG..",
    ".gwwwwwwwwwGGGGGG.",
    ".gwwwwwwwwGGGGwGGG",
    ".gwwwwwwwwGwwwwwGG",
    ".gwwwwwwwwGGGGwGGG",
    ".ggggggggggGGGGGG.",
    "............GGGG..",
};

// a form start: a form with a start mark
constexpr IconRows kIniziof = {
    "..................",
    "....ggggggggggggg.",
    "....glllllllllllg.",
    "....glllllllllllg.",
    "G...gldddddddddlg.",
    "GG..gldwwwwwwwdlg.",
    "GGG.gldddddddddlg.",
    "GGGGglllllllllllg.",
    "GGGGGlllllllllllg.",
    "GGGGgldddddddddlg.",
    "GGG.gldwwwwwwwdlg.",
    "GG..gldddddddddlg.",
    "G...glllllllllllg.",
    "....glllllggggglg.",
    "....glllllggggglg.",
    "....glllllggggglg.",
    "....ggggggggggggg.",
    "..................",
};

// a looping sound: a musical note
constexpr IconRows kNota = {
    "...........kkkk...",
    "........kkkkkkk...",
    ".......kkkkkkkk...",
    ".......kkkkkkkk...",
    ".......k......k...",
    ".......k......k...",
    ".......k......k...",
    ".......k......k...",
    ".......k......k...",
    ".......k......k...",
    ".......k....kkk...",
    ".......k..kkkkk...",
    ".....kkk..kkkkk...",
    "...kkkkk....kkk...",
    "...kkkkk..........",
    ".....kkk..........",
    "..................",
    "..................",
};

// a Flash animation without its player
constexpr IconRows kFlashlo = {
    "..................",
    ".nnnnnnnnnnnnnnnn.",
    ".nrrrrrrrrrrrrrrn.",
    ".nrrrrrrrrrrrrrrn.",
    ".nrrrrrrrrwwwwrrn.",
    ".nrrrrrrrrwwrrrrn.",
    ".nrrrrrrrrwwrrrrn.",
    ".nrrrrrrrwwrrrrrn.",
    ".nrrrrwwwwwwrrrrn.",
    ".nrrrrwwwwwrrrrrn.",
    ".nrrrrrrwwrrrrrrn.",
    ".nrrrrrwwrrrrrrrn.",
    ".nrrrrrwwrrrrrrrn.",
    ".nrrrrwwrrrrrrrrn.",
    ".nrrrrrrrrrrrrrrn.",
    ".nrrrrrrrrrrrrrrn.",
    ".nnnnnnnnnnnnnnnn.",
    "..................",
};

// an object made from a prototype: a puzzle piece
constexpr IconRows kProto = {
    "..................",
    "..................",
    ".......pp.........",
    "......pppp........",
    "......pppp........",
    "..pppppppppppp....",
    "..pppppppppppp....",
    "..pppppppppppp....",
    "..pppppppppppp....",
    "..pppppppppppppp..",
    "..ppppppppppppppp.",
    "..ppppppppppppppp.",
    "..pppppppppppppp..",
    "..pppppppppppp....",
    "..pppppppppppp....",
    "..pppppppppppp....",
    "..pppppppppppp....",
    "..................",
};

// Each row string is read for exactly 18 characters, so every row must be at least that long.
// Pixels are pushed row by row from the top, so pixel (x, y) ends up at index y * 18 + x.
Bitmap FromRows(const IconRows& rows) {
  Bitmap b{kPlaceholderIconSide, kPlaceholderIconSide, {}};
  // Reserving the full 324 pixels up front keeps push_back from reallocating.
  b.pixels.reserve(static_cast<size_t>(b.width * b.height));
  for (const char* row : rows)
    for (int x = 0; x < kPlaceholderIconSide; ++x) b.pixels.push_back(PaletteColour(row[x]));
  return b;
}

// ---- key/value roles, drawn: a pale tag with a key and the role's number

constexpr uint32_t kTagFill = 0xFFFFF0C8u, kTagEdge = 0xFF906030u, kInk = 0xFF603010u;

// A key lying on its side, 10 x 4.
constexpr std::array<const char*, 4> kKey = {
    ".##.......",
    "#..#######",
    "#..#...#.#",
    ".##.......",
};

// Digits 3 x 5.
constexpr std::array<std::array<const char*, 5>, 10> kDigits = {{
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

// Writes outside the bitmap are dropped without notice, so a glyph may overhang the tag and simply
// be clipped.
void Put(Bitmap& b, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < b.width && y < b.height) b.pixels[static_cast<size_t>(y * b.width + x)] = colour;
}

// Each glyph row is read up to its terminating NUL, so rows of any length work. Only '#' is inked;
// any other character leaves the pixel below it as it was, so the tag fill shows through.
template <size_t N>
void Stamp(Bitmap& b, int x, int y, const std::array<const char*, N>& rows) {
  for (size_t j = 0; j < N; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == '#') Put(b, x + i, y + static_cast<int>(j), kInk);
}

// The roles that show their own number. KeyValueRoleIcon builds its map from the same list, so the
// two must be changed together.
bool HasOwnIcon(int role) {
  switch (role) {
    case 9: case 10: case 12: case 13: case 14: case 15: case 16: case 17: case 19: case 21: return true;
    default: return false;
  }
}

Bitmap DrawRoleIcon(int role) {
  const int width = KeyValueRoleIconWidth(role);
  // The pixels start at zero, which is transparent, so rows 0-1 and 16-17 around the tag stay
  // see-through.
  Bitmap b{width, kPlaceholderIconSide, std::vector<uint32_t>(static_cast<size_t>(width * kPlaceholderIconSide), 0)};
  // The tag fills rows 2 to 15. Its first and last rows and its outer columns take the edge
  // colour, and the rest takes the fill.
  constexpr int top = 2, bottom = 15;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < width; ++x)
      Put(b, x, y, (y == top || y == bottom || x == 0 || x == width - 1) ? kTagEdge : kTagFill);
  // A role without its own icon gets no digits, which leaves the key alone.
  const std::string digits = HasOwnIcon(role) ? std::to_string(role) : std::string();
  // Each digit is 3 pixels wide with a 1-pixel gap, so n digits take 4n - 1 pixels: "21" takes 7
  // and "9" takes 3.
  const int digitsWidth = digits.empty() ? 0 : static_cast<int>(digits.size()) * 4 - 1;
  // Only roles 9, 19 and 21 are wider than 18 pixels; every other role takes the square branch.
  if (width > kPlaceholderIconSide) {
    // Wide tags: the key, then the number beside it.
    Stamp(b, 3, 7, kKey);
    // The key spans x 3 to 12, and the digits are centred in what is left. For role 21 at width
    // 36, x = 13 + (36 - 13 - 7) / 2 = 21, so its two digits land at x 21-23 and 25-27, in rows 6
    // to 10.
    int x = 3 + 10 + (width - 3 - 10 - digitsWidth) / 2;
    for (char d : digits) {
      // The digits come only from to_string of a positive listed role, so d - '0' always indexes 0
      // to 9.
      Stamp(b, x, 6, kDigits[static_cast<size_t>(d - '0')]);
      x += 4;
    }
  } else {
    // Square tags: the key above the number; the key alone in the middle.
    Stamp(b, 4, digits.empty() ? 7 : 4, kKey);
    // For role 10, x = (18 - 7) / 2 = 5, so its digits cover x 5-7 and 9-11, in rows 9 to 13.
    int x = (width - digitsWidth) / 2;
    for (char d : digits) {
      Stamp(b, x, 9, kDigits[static_cast<size_t>(d - '0')]);
      x += 4;
    }
  }
  return b;
}

}  // namespace

// The map is built on the first call only, and the language makes that first build run once even
// when threads race for it. std::less<> lets find take the string_view without building a
// std::string.
const Bitmap* PlaceholderIcon(std::string_view name) {
  static const std::map<std::string, Bitmap, std::less<>> icons = {
      {"notepad", FromRows(kNotepad)}, {"html", FromRows(kHtml)},         {"binary", FromRows(kBinary)},
      {"lancia", FromRows(kLancia)},   {"ancora", FromRows(kAncora)},     {"imagelk", FromRows(kImagelk)},
      {"fogliolk", FromRows(kFogliolk)}, {"foglio", FromRows(kFoglio)},   {"fond", FromRows(kFond)},
      {"xcoord", FromRows(kXcoord)},   {"ycoord", FromRows(kYcoord)},     {"par", FromRows(kPar)},
      {"hidden", FromRows(kHidden)},   {"dinlist", FromRows(kDinlist)},   {"dinhtml", FromRows(kDinhtml)},
      {"iniziof", FromRows(kIniziof)}, {"nota", FromRows(kNota)},         {"flashlo", FromRows(kFlashlo)},
      {"proto", FromRows(kProto)},
  };
  auto it = icons.find(name);
  // An unknown name gives null rather than a default icon, so callers must check for it.
  return it == icons.end() ? nullptr : &it->second;
}

int KeyValueRoleIconWidth(int role) {
  // These widths must match the ones the header promises, because DrawRoleIcon sizes its tag from
  // this function.
  if (role == 9 || role == 21) return 2 * kPlaceholderIconSide;
  if (role == 19) return 27;
  return kPlaceholderIconSide;
}

const Bitmap& KeyValueRoleIcon(int role) {
  // The roles with icons of their own, and one plain key for every other role.
  static const std::map<int, Bitmap> icons = [] {
    std::map<int, Bitmap> made;
    for (int r : {9, 10, 12, 13, 14, 15, 16, 17, 19, 21}) made.emplace(r, DrawRoleIcon(r));
    // Role 0 is not in HasOwnIcon, so its entry is the 18-pixel plain key that every unlisted role
    // shares.
    made.emplace(0, DrawRoleIcon(0));
    return made;
  }();
  // Any role outside the list is looked up as 0, which the map always holds, so the iterator is
  // never end.
  auto it = icons.find(HasOwnIcon(role) ? role : 0);
  return it->second;
}

}  // namespace tolvane
