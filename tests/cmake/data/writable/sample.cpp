// What the writable data check must tell apart: a counter and a function's
// local static are writable, a table of numbers or of texts is not.
namespace astro {
int counter = 0;
extern const int NUMBERS[2];
const int NUMBERS[2] = {1, 2};
extern const char* const NAMES[2];
const char* const NAMES[2] = {"one", "two"};
int next() {
  static int local = 0;
  return ++local + counter;
}
}  // namespace astro
