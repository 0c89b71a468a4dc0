/*
 * Makes a printable ring from a request and encodes it as STL or 3MF. encodePrint settles the
 * hinge, lets buildPrintRing make the links and serialises them, turning the builder's problems
 * into failures with the output's name. exportPrint writes the bytes once they are complete.
 */
#include "printexport.h"

#include "printmesh.h"
#include "writewhole.h"

namespace kaleido {

std::optional<ExportFailure> encodePrint(const PrintExportRequest& request, QByteArray& bytes,
                                         PrintMade* made) {
    // Comes first so that the hinge limits below are worked out for a ring that can be printed.
    if (!ringPrints(request.ring, request.count)) {
        return encodingFailure(request.output, "these settings make no ring of rigid links");
    }
    PrintRequest print;
    print.ring = request.ring;
    print.count = request.count;
    print.clearanceMm = request.clearanceMm;
    print.turnDegrees = request.turnDegrees;
    // The hinge chosen here is kept in print, because the failures and made report the one really
    // used, given or not.
    print.hingeMm = request.hingeMm
                        ? *request.hingeMm
                        : printHinges(request.ring, request.count, request.clearanceMm).largest;
    const PrintOutcome outcome = buildPrintRing(print);
    if (!outcome.ring) {
        using Kind = ExportFailure::Kind;
        switch (outcome.problem) {
        case PrintProblem::HingeTooSmall:
        case PrintProblem::HingeTooLarge: {
            ExportFailure failure = exportFailure(outcome.problem == PrintProblem::HingeTooSmall
                                                      ? Kind::PrintHingeTooSmall
                                                      : Kind::PrintHingeTooLarge,
                                                  request.output);
            failure.hingeMm = print.hingeMm;
            failure.limitHingeMm = static_cast<std::int32_t>(outcome.limitMm);
            return failure;
        }
        case PrintProblem::BadClearance:
            return encodingFailure(request.output, "the clearance is outside 0.2 to 0.8 mm");
        // No default label, so a compiler can warn when PrintProblem gains a value that is not
        // handled here.
        case PrintProblem::NotRigid:
        case PrintProblem::None:
            break;
        }
        return encodingFailure(request.output, "these settings make no ring of rigid links");
    }
    std::string error;
    // A format other than Stl ends up as 3MF, so the caller has to pass one of these two.
    const std::optional<std::string> encoded = request.format == OutputFormat::Stl
                                                   ? linksToStl(outcome.ring->links, error)
                                                   : linksTo3mf(outcome.ring->links, error);
    if (!encoded) {
        return encodingFailure(request.output, error);
    }
    // Copied with an explicit size, since binary data may contain zero bytes.
    bytes = QByteArray(encoded->data(), static_cast<qsizetype>(encoded->size()));
    // Filled after the last possible failure in this function: on an error the caller's struct
    // stays as it was.
    if (made != nullptr) {
        made->hingeMm = print.hingeMm;
        made->pose = outcome.ring->pose;
        made->size = outcome.ring->size;
        made->knucklesPerHinge = outcome.ring->knucklesPerHinge;
    }
    return std::nullopt;
}

std::optional<ExportFailure> exportPrint(const PrintExportRequest& request, const std::string& path,
                                         PrintMade* made, const std::atomic<bool>* stop) {
    QByteArray bytes;
    if (auto failure = encodePrint(request, bytes, made)) {
        return failure;
    }
    // By now made is filled, so it describes the ring even when the writing fails or is stopped.
    return writeWhole(path, bytes, stop);
}

} // namespace kaleido
