#include "notes_legacy/transparencia/atualiza_transparencia.h"

#include "platform/db/connection.h"
#include "platform/text/texto.h"

namespace {

QString celula(const GradeTransparencia& g, int linha, int coluna)
{
    const auto& l = g.at(linha);
    return coluna < l.size() ? l.at(coluna) : QString();
}

double aliquota(const GradeTransparencia& g, int linha, int coluna)
{
    const QString texto = celula(g, linha, coluna);
    const auto v = zel::texto::LerDouble(texto, zel::texto::FormatoNumero::Brasileiro());
    if (!v)
        throw ErroAliquotaTransparencia(
            QStringLiteral("'%1' não é um valor numérico válido (linha %2 da planilha, coluna %3).")
                .arg(texto)
                .arg(linha + 1)
                .arg(QChar(u'A' + coluna - 1)),
            linha + 1);
    return *v;
}

} // namespace

GradeTransparencia GradeDaPlanilha(const PlanilhaXlsx& planilha)
{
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
        aplicadas = 0;
        for (int r = 1; r < grade.size(); ++r) {
            const QString codigo = celula(grade, r, kColunaNcm).trimmed();
            Query busca(QStringLiteral("select * from nf_ncm where codigo = :codigo"));
            busca.bind(QStringLiteral("codigo"), codigo);
            busca.exec();
            if (!busca.next())
                continue;
            const double nacional = aliquota(grade, r, kColunaAliqNacional);
            const double importacao = aliquota(grade, r, kColunaAliqImportacao);
            Query::execute(QStringLiteral("update nf_ncm set perc_aliq_nacional = :aliq_nacional, "
                                          "perc_aliq_importacao = :aliq_imp where codigo = :codigo"),
                           {{QStringLiteral("aliq_nacional"), nacional},
                            {QStringLiteral("aliq_imp"), importacao},
                            {QStringLiteral("codigo"), codigo}});
            ++aplicadas;
        }
    });
    return aplicadas;
}
