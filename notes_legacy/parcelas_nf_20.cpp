/*
 * Turns the text typed in the instalment panel into rows of a working copy, and checks instalments
 * before they are accepted. GerarParcelasNF20 validates the input, has DividirEmParcelas split the
 * total and then writes one row per share. ParcelasConferemNF20 later compares the rows with the
 * note's total in whole cents. Nothing here touches the database.
 */
#include "notes_legacy/parcelas_nf_20.h"

#include "app/formatacao.h"
#include "financial/gerador_parcelas.h"
#include "platform/text/moeda.h"
#include "platform/text/texto.h"

#include <QRegularExpression>
#include <optional>

using zel::db::DataSet;
using zel::texto::Moeda;

namespace {

// Surrounding blanks are accepted, so " 3 " gives 3. An empty text, "3,5" or a number too large
// for int gives no value, which keeps a typing error apart from a typed 0.
std::optional<int> lerInteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

QString GerarParcelasNF20(const EntradaParcelasNF20& e, DataSet& parcelas)
{
    const auto total = LerValorDigitado(e.total);
    if (!total || *total <= Moeda())
        return QStringLiteral("Preencha o total com um valor valido!");
    const auto n = lerInteiro(e.numeroParcelas);
    if (!n)
        return QStringLiteral("Preencha o número de parcelas com um valor valido!");
    // Besides catching the unchosen -1, this keeps the index within 0 to 11 before
    // FrequenciaCodigo is read with it.
    if (e.frequencia < 0 || e.frequencia >= 12)
        return QStringLiteral("Selecione uma frequência!");
    // Dates that do not exist, such as 31/02/2024, come out invalid and are refused here.
    const QDate primeiro = QDate::fromString(e.primeiroVencimento.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!primeiro.isValid())
        return QStringLiteral("Vencimento 1° Parcela é invalida!");
    const auto inicio = lerInteiro(e.numeroInicial);
    if (!inicio)
        return QStringLiteral("Numero inicial é invalido, digite apenas números!");
    // The value step: a count of zero or less, or more instalments than the total has cents.
    const DivisaoParcelas divisao = DividirEmParcelas(*total, *n);
    if (!divisao.ok())
        return divisao.erro;
    if (e.pedeDocumento && e.idDocumento < 0)
        return QStringLiteral("Escolha um tipo de documento!");

    const QString codigo = FrequenciaCodigo[e.frequencia];
    // The old rows are dropped only now, after the last check that can fail.
    parcelas.createDataSet();
    QDate venc = primeiro;
    for (int k = 0; k < *n; ++k) {
        parcelas.append();
        // An initial number of 5 with three instalments gives 5, 6 and 7.
        parcelas.setValue(QStringLiteral("numero"), *inicio + k);
        parcelas.setValue(QStringLiteral("valor"), divisao.valores[size_t(k)].ParaDouble());
        parcelas.setValue(QStringLiteral("vencimento"), venc);
        if (e.pedeDocumento) {
            parcelas.setValue(QStringLiteral("id_doc"), e.idDocumento);
            parcelas.setValue(QStringLiteral("nome_doc"), e.nomeDocumento);
        }
        parcelas.post();
        // Each due date is stepped from the one before it, not from the first, so the first row
        // keeps the typed date.
        venc = ProximoVencimento(venc, codigo);
    }
    parcelas.first();
    return QString();
}

QString PreviaParcelaNF20(const QString& total, const QString& numeroParcelas)
{
    const double v = ValorPorParcela(total, numeroParcelas);
    // The text has two decimals, so the pattern strips only decimal zeros: "100.00" becomes "100",
    // "33.30" becomes "33,3" and "33.33" becomes "33,33".
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString ConfereCamposParcelaNF20(const QString& numero, const QString& vencimento, const QString& valor)
{
    QString faltam;
    if (numero.trimmed().isEmpty())
        faltam += QStringLiteral("Número, ");
    if (vencimento.trimmed().isEmpty())
        faltam += QStringLiteral("Vencimento,");
    if (valor.trimmed().isEmpty())
        faltam += QStringLiteral("Valor,");
    if (faltam.isEmpty())
        return QString();
    return QStringLiteral("Campos (") + faltam + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

bool ParcelasConferemNF20(const DataSet& parcelas, double totalNota)
{
    // Each at the cent by the one rounding: a total typed as 14,545 is the 14,55 it was split from.
    qint64 soma = 0;
    // Whole cents avoid the drift of adding doubles: 3333 + 3333 + 3334 is exactly 10000, which
    // matches a total of 100.00. With no rows the sum is 0, so only a total of 0 agrees.
    for (int i = 0; i < parcelas.recordCount(); ++i)
        soma += zel::texto::EmCentavos(parcelas.valueAt(i, QStringLiteral("valor")).toDouble());
    return soma == zel::texto::EmCentavos(totalNota);
}
