#!/bin/sh
# The paper net printed from the window's print code through a real print
# system: a CUPS queue of the cups-pdf printer, its PDF checked for the
# paper's size, the page count and a scale bar 50 mm long when rendered.
# Skips (77) when there is no CUPS with cups-pdf or no scheduler can be run.
#   print_cups.sh PRINTNET SCALEBAR
set -eu
printnet=$1 scalebar=$2
skip() { echo "SKIP: $*"; exit 77; }
for tool in cupsd lpadmin lpstat pdfinfo pdftoppm; do
    command -v "$tool" >/dev/null 2>&1 || skip "no $tool (install cups, printer-driver-cups-pdf, poppler-utils)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "no cups-pdf backend (install printer-driver-cups-pdf)"
ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

# A scheduler: the one running, or one started here (as root, without systemd).
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    [ "$(id -u)" -eq 0 ] || skip "no CUPS scheduler running, and only root can start one"
    cupsd 2>/dev/null || true
    tries=0
    until lpstat -r 2>/dev/null | grep -q "is running"; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || skip "the CUPS scheduler (cupsd) could not be started"
        sleep 0.1
    done
fi
queue=kaleidozyklus-pdf
lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" 2>/dev/null ||
    skip "the cups-pdf queue could not be added (lpadmin -p $queue)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# cups-pdf writes into Out of /etc/cups/cups-pdf.conf, the user's ~/PDF;
# a root job may also end up under ANONYMOUS.
folders="$HOME/PDF /root/PDF /var/spool/cups-pdf/ANONYMOUS /var/spool/cups-pdf/$(id -un)"

# printed TITLE: the file cups-pdf made of the job TITLE, once it is whole.
printed() {
    tries=0
    while :; do
        for folder in $folders; do
            for file in "$folder"/*"$1"*.pdf; do
                if [ -s "$file" ] && pdfinfo "$file" >/dev/null 2>&1; then
                    echo "$file"
                    return 0
                fi
            done
        done
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || return 1
        sleep 0.1
    done
}

status=0
for case in "A4 8 0 595x842" "Letter 8 0 612x792" "A4 6 80 595x842"; do
    set -- $case
    paper=$1 count=$2 hinge=$3 size=$4
    title=kaleidozyklus-$$-$paper-$count-$hinge
    pages=$("$printnet" --printer "$queue" --paper "$paper" --count "$count" --hinge "$hinge" \
        --title "$title")
    file=$(printed "$title") || { echo "FAIL: $title: cups-pdf made no PDF" >&2; status=1; continue; }
    got_size=$(pdfinfo "$file" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1x\2/p')
    got_pages=$(pdfinfo "$file" | sed -n 's/^Pages: *//p')
    # The scale bar is the widest run of its grey in a row at 254 dpi (10 px a mm).
    # (cups-pdf turns the fonts into Type 3 glyphs, which pdftoppm grumbles about.)
    pdftoppm -r 254 -f 1 -l 1 -png "$file" "$work/page" 2>/dev/null
    bar=$("$scalebar" "$work"/page*.png)
    rm -f "$work"/page*.png "$file"
    echo "$title: $got_size pt, $got_pages pages (the net has $pages), scale bar $bar px"
    [ "$got_size" = "$size" ] || { echo "FAIL: $title: page size $got_size, not $size" >&2; status=1; }
    [ "$got_pages" = "$pages" ] || { echo "FAIL: $title: $got_pages pages, not $pages" >&2; status=1; }
    [ "$bar" -ge 498 ] && [ "$bar" -le 502 ] ||
        { echo "FAIL: $title: the scale bar is $bar px at 254 dpi, not 500 +- 2" >&2; status=1; }
done
lpadmin -x "$queue" 2>/dev/null || true
exit $status
