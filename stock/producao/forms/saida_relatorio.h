#pragma once
// Where the production prints go: the preview window by default; tests take the document.
#include "platform/report/documento.h"

#include <QString>
#include <functional>

class QWidget;

namespace producao {
using Saida = std::function<void(QWidget* dono, const zel::report::Documento& doc, const QString& titulo)>;
Saida& SaidaRelatorio();
} // namespace producao
