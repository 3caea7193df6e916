/*
 * Fills in columns left null in the product and technical sheet tables with values looked up in
 * related tables. Each routine first reads its whole list into memory, then looks up and updates
 * one entry at a time, so the updates do not disturb the query that selects on the same null
 * columns. The return value counts the entries for which an update was issued, not the rows
 * changed.
 */
#include "app/mainwindow/rotinas_manutencao.h"

#include "platform/db/connection.h"

#include <QList>
#include <QVariant>

using zel::db::Query;

namespace RotinasManutencao {

// The list has one entry per product, but the update covers all products sharing an id_ncm. With
// three products on NCM 7, the first pass fills all three, the next two repeat it, and the result
// is 3.
int AtualizaNCM()
{
    Query lista(QStringLiteral("Select id_ncm from materia_prima where cod_ncm is null"));
    lista.exec();
    QList<QVariant> ids;
    while (lista.next())
        ids << lista.value(QStringLiteral("id_ncm"));
    int n = 0;
    for (const QVariant& id : ids) {
        Query ncm(QStringLiteral("Select codigo, descricao from nf_ncm where id =:id"));
        ncm.bind(QStringLiteral("id"), id);
        ncm.exec();
        // These stay null when the NCM is not found; the update then writes nulls, and the product
        // is listed again on the next run.
        QVariant codigo, descricao;
        if (ncm.next()) {
            codigo = ncm.value(QStringLiteral("codigo"));
            descricao = ncm.value(QStringLiteral("descricao"));
        }
        Query::execute(QStringLiteral("update materia_prima set cod_ncm = :codigo, desc_ncm = :descricao where id_ncm = :id"),
                       {{QStringLiteral("codigo"), codigo}, {QStringLiteral("descricao"), descricao},
                        {QStringLiteral("id"), id}});
        ++n;
    }
    return n;
}

int AtualizaAliqTransparencia()
{
    Query lista(QStringLiteral("Select * from materia_prima where aliq_total_imposto is null"));
    lista.exec();
    struct Linha {
        QVariant id;
        QVariant idNcm;
        int origem;
    };
    QList<Linha> linhas;
    while (lista.next())
        linhas.append({lista.value(QStringLiteral("id")), lista.value(QStringLiteral("id_ncm")),
                       lista.value(QStringLiteral("origem")).toInt()});
    int n = 0;
    for (const Linha& l : linhas) {
        Query ncm(QStringLiteral("Select perc_aliq_nacional, perc_aliq_importacao from nf_ncm where id =:id"));
        ncm.bind(QStringLiteral("id"), l.idNcm);
        ncm.exec();
        QVariant imposto;
        if (ncm.next()) {
            // Origins 0, 3, 4 and 5 take the national rate, the others the import rate: origin 2
            // reads perc_aliq_importacao. A null origin was turned into 0 by toInt and counts as
            // national.
            const bool nacional = l.origem == 0 || l.origem == 3 || l.origem == 4 || l.origem == 5;
            imposto = ncm.value(nacional ? QStringLiteral("perc_aliq_nacional") : QStringLiteral("perc_aliq_importacao"));
        }
        // The listed product alone: the rate depends on its own origin, and the other products of
        // the same NCM may have an origin of their own or a rate already set.
        Query::execute(QStringLiteral("update materia_prima set aliq_total_imposto = :imposto "
                                      "where id = :id and aliq_total_imposto is null"),
                       {{QStringLiteral("imposto"), imposto}, {QStringLiteral("id"), l.id}});
        ++n;
    }
    return n;
}

int AtualizaFichaTecnica()
{
    Query lista(QStringLiteral("Select * from ficha_tecnica_materiaprima where nome is null"));
    lista.exec();
    struct Linha {
        QVariant id;
        QVariant idMateria;
        double quantidade;
    };
    QList<Linha> linhas;
    while (lista.next())
        linhas.append({lista.value(QStringLiteral("id")), lista.value(QStringLiteral("id_materia_prima")),
                       lista.value(QStringLiteral("quantidade")).toDouble()});
    int n = 0;
    for (const Linha& l : linhas) {
        // The cost comes from the stock movement with the highest id, matched by the product's
        // codigo rather than its id. Without a movement COALESCE gives 0, so unit cost and total
        // are written as 0.
        Query mp(QStringLiteral(
            "select m.id, m.codigo, m.nome, m.uni_medida, m.codigo_barras, "
            "COALESCE((select e.entrada_uni_financeiro from estoque_movimento e where e.id_produto = m.codigo "
            "order by e.id desc limit 1), 0) as custo_unitario from materia_prima m where m.id = :id"));
        mp.bind(QStringLiteral("id"), l.idMateria);
        mp.exec();
        // A row whose material is missing keeps its null name, is not counted and is picked up
        // again next time.
        if (!mp.next())
            continue;
        // For example, a quantity of 2.5 at a cost of 4.00 stores 4.00 as c_unitario and 10.00 as
        // c_total.
        const double custo = mp.value(QStringLiteral("custo_unitario")).toDouble();
        // The listed row alone: its total is its own quantity times the cost, and the other sheets'
        // rows of the same material keep their quantities and totals.
        Query::execute(QStringLiteral("update ficha_tecnica_materiaprima set nome = :nome, un_medida = :un, "
                                      "cod_barras = :barras, c_unitario = :unitario, c_total = :total "
                                      "where id = :id"),
                       {{QStringLiteral("nome"), mp.value(QStringLiteral("nome"))},
                        {QStringLiteral("un"), mp.value(QStringLiteral("uni_medida"))},
                        {QStringLiteral("barras"), mp.value(QStringLiteral("codigo_barras"))},
                        {QStringLiteral("unitario"), custo},
                        {QStringLiteral("total"), l.quantidade * custo},
                        {QStringLiteral("id"), l.id}});
        ++n;
    }
    return n;
}

} // namespace RotinasManutencao
