// The length in pixels of the longest solid dark bar in a rendered page:
// the longest run of dark pixels that starts and ends at the same columns
// in at least MinRows rows one under the other. Lines and letters are too
// thin or too short to count.
//   scalebar PAGE.png
#include <QImage>

#include <cstdio>
#include <map>
#include <utility>

namespace {

constexpr int MinRows = 6; // the bar is 1.2 mm thick: 12 rows at 254 dpi
constexpr int Dark = 96;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scalebar PAGE.png\n");
        return 2;
    }
    const QImage page =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_Grayscale8);
    if (page.isNull()) {
        std::fprintf(stderr, "scalebar: cannot read %s\n", argv[1]);
        return 1;
    }
    // For each run (first, last column): how many rows in a row have it.
    std::map<std::pair<int, int>, int> stacked;
    int longest = 0;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        std::map<std::pair<int, int>, int> next;
        for (int x = 0; x < page.width();) {
            if (row[x] >= Dark) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < page.width() && row[x] < Dark) {
                ++x;
            }
            const std::pair<int, int> run{first, x};
            const auto above = stacked.find(run);
            const int rows = above == stacked.end() ? 1 : above->second + 1;
            next[run] = rows;
            if (rows >= MinRows && x - first > longest) {
                longest = x - first;
            }
        }
        stacked = std::move(next);
    }
    std::printf("%d\n", longest);
    return 0;
}
