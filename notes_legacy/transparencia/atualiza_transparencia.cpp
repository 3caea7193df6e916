/*
 * Loads tax-burden rates from a spreadsheet into nf_ncm. GradeDaPlanilha turns the sheet into a
 * grid whose columns count from 1, and GravarAliquotasTransparencia looks up each row's code and
 * updates its two rates inside one unit of work. A rate that cannot be used raises an error that
 * leaves the unit.
 */
#include "notes_legacy/transparencia/atualiza_transparencia.h"

#include "platform/db/connection.h"
#include "platform/text/texto.h"

#include <cmath>

namespace {

// A row shorter than the requested column gives an empty text instead of reading past its end.
QString celula(const GradeTransparencia& g, int linha, int coluna)
{
    const auto& l = g.at(linha);
    return coluna < l.size() ? l.at(coluna) : QString();
}

// A tax-burden rate is a percentage of the price: anything outside 0 to 100 is a fault of the
// sheet, never a rate to store.
constexpr double kAliquotaMaxima = 100.0;

double aliquota(const GradeTransparencia& g, int linha, int coluna)
{
    const QString texto = celula(g, linha, coluna);
    const auto v = zel::texto::LerDouble(texto, zel::texto::FormatoNumero::Brasileiro());
    const auto erro = [&](const QString& modelo) {
        return ErroAliquotaTransparencia(
            modelo.arg(texto, QString::number(linha + 1), QString(QChar(u'A' + coluna - 1))), linha + 1);
    };
    if (!v)
        throw erro(QStringLiteral("'%1' não é um valor numérico válido (linha %2 da planilha, coluna %3)."));
    // The finite test is needed because NaN compares false with both limits and would pass them.
    // Exactly 0 and exactly 100 are accepted.
    if (!std::isfinite(*v) || *v < 0 || *v > kAliquotaMaxima)
        throw erro(QStringLiteral("Alíquota '%1' fora do intervalo de 0 a 100% (linha %2 da planilha, coluna %3)."));
    return *v;
}

} // namespace

GradeTransparencia GradeDaPlanilha(const PlanilhaXlsx& planilha)
{
    // The extra column leaves index 0 empty, so column A is at 1; rows still count from 0.
    GradeTransparencia g(planilha.linhas, QVector<QString>(planilha.colunas + 1));
    for (int r = 0; r < planilha.linhas; ++r)
        for (int c = 0; c < planilha.colunas; ++c)
            g[r][c + 1] = planilha.celulas.at(r).at(c);
    return g;
}

int GravarAliquotasTransparencia(const GradeTransparencia& grade)
{
    using namespace zel::db;
    int aplicadas = 0;
    runUnit(Connection::shared(), [&] {
        // The count restarts with the body of the unit, so it covers just that run.
        aplicadas = 0;
        // Row 0 is skipped as the sheet's heading.
        for (int r = 1; r < grade.size(); ++r) {
            const QString codigo = celula(grade, r, kColunaNcm).trimmed();
            Query busca(QStringLiteral("select * from nf_ncm where codigo = :codigo"));
            busca.bind(QStringLiteral("codigo"), codigo);
            busca.exec();
            // Unknown codes are passed over before their rates are read, so a bad rate on such a
            // row does not stop the import.
            if (!busca.next())
                continue;
            const double nacional = aliquota(grade, r, kColunaAliqNacional);
            const double importacao = aliquota(grade, r, kColunaAliqImportacao);
            Query::execute(QStringLiteral("update nf_ncm set perc_aliq_nacional = :aliq_nacional, "
                                          "perc_aliq_importacao = :aliq_imp where codigo = :codigo"),
                           {{QStringLiteral("aliq_nacional"), nacional},
                            {QStringLiteral("aliq_imp"), importacao},
                            {QStringLiteral("codigo"), codigo}});
            // Counts sheet rows, not distinct codes: a code listed twice counts 2, and its later
            // rates remain.
            ++aplicadas;
        }
    });
    return aplicadas;
}
