#pragma once
// Whether an SVG file is one a renderer takes. Where the toolkit has no SVG
// module (the Windows build), a well-formed document whose root is <svg>
// stands in; the Windows files are also compared byte for byte with these.

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef KALEIDO_HAVE_SVG_RENDERER
#include <QSvgRenderer>
#else
#include <QXmlStreamReader>
#endif

namespace kaleido::test {

inline bool isRenderableSvg(const QByteArray& svg) {
#ifdef KALEIDO_HAVE_SVG_RENDERER
    return QSvgRenderer(svg).isValid();
#else
    QXmlStreamReader xml(svg);
    bool sawRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && !sawRoot) {
            if (xml.name() != QLatin1String("svg")) {
                return false;
            }
            sawRoot = true;
        }
    }
    return sawRoot && !xml.hasError();
#endif
}

inline bool isRenderableSvgFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isRenderableSvg(file.readAll());
}

} // namespace kaleido::test
