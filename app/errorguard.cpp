/*
 * Turns an exception that escapes a handler into a message box and remembers its text to hold back
 * repeats. ErrorGuard::run calls fail for the exception and then leave, whether or not there was
 * one. Nested runs share the depth count and the failure flag, so only the outermost leave decides
 * whether the remembered text is forgotten.
 */
#include "errorguard.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <new>

namespace kaleido {

QString platformText(const char* text) {
    return QCoreApplication::translate("kaleido::ErrorGuard", text);
}

QString errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PlatformError& e) {
        return platformText(e.what());
    } catch (const std::bad_alloc&) {
        return platformText(ResourcesExhaustedText);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return platformText(ResourcesExhaustedText);
    }
}

QMessageBox* ErrorGuard::openBox() const {
    return (m_box && m_box->isVisible()) ? m_box.data() : nullptr;
}

void ErrorGuard::fail(std::exception_ptr error) noexcept {
    // Set before the early return below: a dropped error counts as a failure too, so leave keeps
    // the remembered text.
    m_failedInRun = true;
    try {
        const QString message = errorMessage(error);
        if (openBox() || message == m_lastShown) {
            return;
        }
        m_lastShown = message;
        auto* box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(),
                                    message, QMessageBox::Ok, m_owner);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        m_box = box;
        box->show();
    } catch (...) {
        // Reporting must never take the program down; the error is dropped.
    }
}

void ErrorGuard::leave() noexcept {
    if (--m_depth > 0) {
        return;
    }
    if (!m_failedInRun) {
        m_lastShown.clear();
    }
    m_failedInRun = false;
}

} // namespace kaleido
