#pragma once
// E-mail templates and the report e-mail of TUtil.
#include <QString>
#include <QStringList>
#include <functional>

namespace zel::db {
class DataSet;
}
namespace zel::report {
class Relatorio;
}

enum TTipoEnvioEmail { tePadrao, teAutomatico };

namespace TUtil {

// Each fills an e-mail body template with fields of the dataset's current record: every
// placeholder of its table, in order, letter case ignored. A placeholder that begins a later one
// ("@NUMERO" and "@NUMERO_DO_CLIENTE") is replaced first. A missing field raises the dataset's
// field-not-found error.
QString SubstituirTextoNotaFiscal(const QString& Texto, const zel::db::DataSet& DataSet);
QString SubstituirTextoNotaFiscalServico(const QString& Texto, const zel::db::DataSet& DataSet);
QString SubstituirTextoVenda(const QString& Texto, const zel::db::DataSet& DataSet);
QString SubstituirTextoOrcamento(const QString& Texto, const zel::db::DataSet& DataSet);
QString SubstituirTextoOrdemCompra(const QString& Texto, const zel::db::DataSet& DataSet);
QString SubstituirTextoCotacao(const QString& Texto, const zel::db::DataSet& DataSet);

// Writes the report as a PDF file at the path given.
using ExportarPdf = std::function<void(const QString& arquivo)>;

// Exports the report to Caminho + Codigo + ".pdf" (the folder is created when missing; the file
// stays there) and mails it to Para, with the lines of CopiasOcultas as blind copies, through the
// SMTP server (always over TLS with the server verified: implicit when SSL, else STARTTLS, CA from
// the [EMAIL] settings). Shows "Email enviado com sucesso!" only after the server accepted it; any
// failure reaches the caller and nothing is shown. TipoEnvioEmail is not used.
void EnviarEmail(const QString& Codigo, const QString& Para, const QString& Titulo, const QString& Corpo,
                 const QString& Caminho, const ExportarPdf& Relatorio, TTipoEnvioEmail TipoEnvioEmail,
                 const QString& Host, const QString& De, const QString& Senha, int Porta, bool EhHtml,
                 bool ConfirmacaoLeitura, bool SSL, bool TSL, const QStringList* CopiasOcultas = nullptr);

// The same with a report of the engine, laid out and written as PDF.
void EnviarEmail(const QString& Codigo, const QString& Para, const QString& Titulo, const QString& Corpo,
                 const QString& Caminho, zel::report::Relatorio& Relatorio, TTipoEnvioEmail TipoEnvioEmail,
                 const QString& Host, const QString& De, const QString& Senha, int Porta, bool EhHtml,
                 bool ConfirmacaoLeitura, bool SSL, bool TSL, const QStringList* CopiasOcultas = nullptr);

} // namespace TUtil
