// Our graphics library: the drawing operations the chart uses, with the
// coordinates, colours and results the chart relies on, drawing into the PC's
// indexed framebuffer (platform::graphics(): one colour index per pixel).
//
// Coordinates are pixels from the top left, inclusive at both ends, and every
// drawing operation is clipped to the screen. Failures are reported through
// graphresult() as small negative codes, never thrown.
#pragma once

#include <string_view>

namespace bgi {

// ------------------------------------------------------------ results
constexpr int GR_OK = 0;
constexpr int GR_NO_INIT = -1;          // drawing before initgraph
constexpr int GR_NOT_DETECTED = -2;     // the machine has no graphics adapter
constexpr int GR_NO_DRIVER = -3;        // no registered driver serves the adapter
constexpr int GR_INVALID_DRIVER = -4;   // an image that is not a driver
constexpr int GR_FONT_NOT_FOUND = -8;   // stroked font used before it was registered
constexpr int GR_INVALID_MODE = -10;    // a mode the driver or the adapter cannot show
constexpr int GR_ERROR = -11;           // an argument the library does not offer
constexpr int GR_INVALID_FONT = -13;    // an image that is not a font
constexpr int GR_INVALID_FONT_NUM = -14;

// ------------------------------------------------------ drivers and modes
constexpr int DETECT = 0;
constexpr int CGA = 1;
constexpr int EGA = 3;
constexpr int VGA = 9;
constexpr int CGA_HI = 4;  // 640x200, two colours (BIOS mode 6)
constexpr int EGA_HI = 1;  // 640x350, 16 colours (BIOS mode 16)
constexpr int VGA_HI = 2;  // 640x480, 16 colours (BIOS mode 18)

// --------------------------------------------------------------- colours
constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6,
              LIGHTGRAY = 7, DARKGRAY = 8, LIGHTBLUE = 9, LIGHTGREEN = 10, LIGHTCYAN = 11,
              LIGHTRED = 12, LIGHTMAGENTA = 13, YELLOW = 14, WHITE = 15;

// --------------------------------------------------------- drawing styles
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int SOLID_LINE = 0;
constexpr int NORM_WIDTH = 1;
constexpr int THICK_WIDTH = 3;
constexpr int EMPTY_FILL = 0;  // bar erases to black whatever the fill colour
constexpr int SOLID_FILL = 1;

// ------------------------------------------------------------------ text
constexpr int DEFAULT_FONT = 0;  // the PC 8x8 bitmap font
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int SANS_SERIF_FONT = 3;
constexpr int HORIZ_DIR = 0;
constexpr int LEFT_TEXT = 0;
constexpr int CENTER_TEXT = 1;
constexpr int RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0;
constexpr int TOP_TEXT = 2;

// ----------------------------------------------- linked driver and font images
// The images linked into the program, handed to the library from memory.
struct DriverImage;
struct FontImage;
extern const DriverImage EGAVGA_DRIVER_IMAGE;  // serves EGA and VGA
extern const DriverImage CGA_DRIVER_IMAGE;
extern const FontImage TRIPLEX_FONT_IMAGE;
extern const FontImage SMALL_FONT_IMAGE;
extern const FontImage SANS_SERIF_FONT_IMAGE;

// The driver's number, or a negative code for an image that is no driver
// (nullptr included). Registrations last for the whole run.
int registerfarbgidriver(const DriverImage* image);
// The font's number, or a negative code for an image that is no font.
int registerfarbgifont(const FontImage* image);

// ------------------------------------------------------ start and end
// driver DETECT picks the adapter the machine offers (platform::adapter()) and
// its highest mode; a named driver uses the mode passed. On success driver and
// mode hold what was chosen, the screen is black and every style is back to its
// default (white, copy mode, solid thin lines, solid white fill, font 0 size 1,
// left and top justified). On failure driver holds the error code, which
// graphresult() reports too. The path is unused: everything is linked.
void initgraph(int& driver, int& mode, const char* path);
void closegraph();  // back to the text screen
int graphresult();  // the last error, then 0 until the next one
const char* grapherrormsg(int code);

void cleardevice();  // screen to black, position to (0, 0)
int getmaxx();       // 639 on every adapter
int getmaxy();       // 199, 349 or 479
int getmaxcolor();   // 1 on CGA (any colour but 0 draws the foreground), else 15

// ------------------------------------------------------ styles
void setcolor(int colour);
int getcolor();
void setwritemode(int mode);  // COPY_PUT or XOR_PUT, for lines and rectangles
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int colour);

// ------------------------------------------------------ drawing
void putpixel(int x, int y, int colour);  // always copies
int getpixel(int x, int y);               // 0 outside the screen
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);     // draws and moves the position
void linerel(int dx, int dy);  // draws and moves the position
// lineto, for a line that leads to a text drawn before (the last one of
// these characters): the front ends learn that the text is where it ends.
void leader_to(int x, int y, std::string_view text);
int getx();
int gety();
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);  // filled, no outline, never XORed

// ------------------------------------------------------ text
// font 0..3, HORIZ_DIR, size 1..10 (0 for the setusercharsize scaling of a
// stroked font). A font out of range or a stroked font not registered keeps
// the previous style and sets the error.
void settextstyle(int font, int direction, int size);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horizontal, int vertical);
// Draws in the current colour, always copying; the text (code page 437) is
// recorded in platform::graphics().texts with the box it occupies.
void outtextxy(int x, int y, std::string_view text);
int textwidth(std::string_view text);
int textheight(std::string_view text);

// Forgets the registrations and closes graphics: the library as at start-up.
void reset_library();

}  // namespace bgi
