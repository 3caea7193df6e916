/*
 * Reads one company row and turns it into the page header shared by commercial prints, with a
 * matching footer and an amount formatter. The header function runs the query itself, so each
 * print that asks for it reads the company again while its layout is built. The two band functions
 * only add to the report they are given; rendering is left to the caller.
 */
#include "commercial/relatorio_comercial.h"

#include "platform/db/connection.h"
#include "platform/text/texto.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

using namespace zel::report;

namespace comercial {

// The row with the lowest id is used. The left joins keep a company that has no city or state on
// file, and a blank legal name falls back to the plain name.
DadosEmpresa LerEmpresa()
{
    zel::db::Query q(QStringLiteral(
        "SELECT COALESCE(NULLIF(e.razao, ''), e.nome), e.cnpj, e.inscricao_estadual, e.telefone1, e.endereco, e.numero, "
        "e.bairro, c.nome, u.uf FROM empresa e LEFT JOIN cidades c ON c.id = e.id_cidade "
        "LEFT JOIN estados u ON u.id = c.id_estado ORDER BY e.id LIMIT 1"));
    q.exec();
    DadosEmpresa d;
    // With no company row all fields stay empty, so the header still prints, with its labels
    // alone.
    if (!q.next())
        return d;
    d.nome = q.value(0).toString();
    d.cnpj = q.value(1).toString();
    d.ie = q.value(2).toString();
    d.telefone = q.value(3).toString();
    QStringList partes;
    // Blank parts are left out so that no stray comma appears: "Rua A", "" and "Centro" give "Rua
    // A, Centro".
    for (int i : {4, 5, 6})
        if (!q.value(i).toString().trimmed().isEmpty())
            partes << q.value(i).toString().trimmed();
    if (!q.value(7).toString().isEmpty())
        partes << q.value(7).toString() + QLatin1Char('-') + q.value(8).toString();
    d.endereco = partes.join(QStringLiteral(", "));
    return d;
}

void CabecalhoEmpresa(Relatorio& r, const QString& titulo)
{
    const DadosEmpresa e = LerEmpresa();
    auto& b = r.cabecalhoPagina(20);
    b.rotulo(0, 0, 130, 7, e.nome, Fonte{QStringLiteral("Arial"), 13, true});
    b.rotulo(0, 7, 130, 4.5,
             QStringLiteral("CNPJ: ") + e.cnpj + QStringLiteral("   INS. EST. ") + e.ie + QStringLiteral("   Fone ") +
                 e.telefone,
             Fonte{QStringLiteral("Arial"), 8});
    b.rotulo(0, 11.5, 130, 4.5, e.endereco, Fonte{QStringLiteral("Arial"), 8});
    b.rotulo(130, 2, 60, 8, titulo, Fonte{QStringLiteral("Arial"), 14, true}, Alinhamento::Direita);
    b.linha(0, 17.5, 190, 17.5, Caneta{0.4});
}

void RodapePaginas(Relatorio& r)
{
    // The usable width follows the page set in the report: 210 wide with margins of 10 gives 190,
    // which puts the page number box at 120.
    const double w = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;
    auto& p = r.rodapePagina(6);
    p.linha(0, 0.5, w, 0.5, Caneta{0.1});
    p.rotulo(0, 1.5, 100, 4, QStringLiteral("Impresso em ") +
                                  QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
             Fonte{QStringLiteral("Arial"), 7});
    p.sistema(w - 70, 1.5, 70, 4, QStringLiteral("Página {pagina} de {paginas}"), Fonte{QStringLiteral("Arial"), 7});
}

QString Dinheiro(double v)
{
    return zel::texto::TextoNumero(v, 2);
}

} // namespace comercial
