/*
 * Supplies the query for the selectable notes, toggles and collects the ticks, and lays out the
 * delivery print. The ticks live in the dataset's SELECIONAR column; IdsSelecionados turns them
 * into a comma-separated id list, and ImpressaoRomaneio reads those notes from the database again
 * instead of using the grid's rows. The print is reached through a replaceable function, so
 * callers should go through ImpressaoInstalada. Refusals show a warning and then throw, which
 * means a returned id list has passed all the checks.
 */
#include "commercial/romaneio/romaneio.h"

#include "commercial/relatorio_comercial.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QStringList>

using zel::db::DataSet;
using namespace zel::report;

namespace romaneio {

namespace {
// It never returns, so the checks that call it need no else branch: the code after a check can
// rely on its condition.
[[noreturn]] void recusar(const QString& texto)
{
    zel::ui::Dialogs::instance().warning(texto);
    throw zel::ui::SilentAbort();
}
} // namespace

// Each tax number is coalesced before joining because CONCAT yields NULL as soon as one argument
// is NULL, and a participant may have just one of the two. The inner join leaves out notes without
// a matching participant.
QString SqlNotasRomaneio()
{
    return QStringLiteral("SELECT 0 AS SELECIONAR, n.NFE_ID, n.NFE_CFOP, n.NFE_NNF, p.PRT_NOME, "
                          "CONCAT(COALESCE(p.PRT_CNPJ, ''), COALESCE(p.PRT_CPF, '')) AS PRT_DOCUMENTO, n.NFE_DEMI, "
                          "n.NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL n INNER JOIN PARTICIPANTE p ON p.PRT_ID = n.NFE_PRT_ID "
                          "WHERE n.NFE_STATUS = 'F' AND n.NFE_TPNF = 1 ORDER BY n.NFE_NNF");
}

// A stored 1 becomes 0 and any other value becomes 1. Without an open dataset or a row, the click
// does nothing.
void AlternarSelecao(DataSet& notas)
{
    if (!notas.active() || notas.isEmpty())
        return;
    notas.edit();
    notas.setValue(QStringLiteral("SELECIONAR"), notas.value(QStringLiteral("SELECIONAR")).toInt() == 1 ? 0 : 1);
    notas.post();
}

// The first failing check ends the call, so the user sees one warning at a time. The form repeats
// this order to choose which box gets the focus; change both together.
QString IdsSelecionados(DataSet& notas, const QDate& dataEntrega, const QString& motorista)
{
    if (!notas.active() || notas.isEmpty())
        recusar(QStringLiteral("É necessário existir no mínimo um item para gerar o romaneio. Favor verificar"));
    if (!dataEntrega.isValid())
        recusar(QStringLiteral("A data de entrega é de preenchimento obrigatório. Favor verificar"));
    if (motorista.trimmed().isEmpty())
        recusar(QStringLiteral("O motorista é de preenchimento obrigatório. Favor verificar"));
    QStringList ids;
    // Ids come out in the order of the rows: with notes 12 and 15 ticked the result is "12,15".
    for (int i = 0; i < notas.recordCount(); ++i)
        if (notas.valueAt(i, QStringLiteral("SELECIONAR")).toInt() == 1)
            ids << QString::number(notas.valueAt(i, QStringLiteral("NFE_ID")).toInt());
    if (ids.isEmpty())
        recusar(QStringLiteral("É necessário existir no mínimo um item selecionado para gerar o romaneio. Favor verificar"));
    return ids.join(QLatin1Char(','));
}

Documento ImpressaoRomaneio(const QString& codigos, const QString& motorista, const QDate& dataEntrega)
{
    // The ids are bound one by one; text that is not a list of numbers selects nothing.
    QStringList marcas;
    QVariantMap params;
    int i = 0;
    // Each number gets its own parameter and other pieces are skipped: "12,x,15" gives :id0 = 12
    // and :id1 = 15, hence IN (:id0, :id1). The counter advances only for accepted ids, which
    // keeps the names consecutive.
    for (const QString& c : codigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = c.trimmed().toInt(&ok);
        if (!ok)
            continue;
        const QString nome = QStringLiteral("id%1").arg(i++);
        marcas << QLatin1Char(':') + nome;
        params[nome] = id;
    }
    // An empty IN () is a syntax error in MySQL, whereas IN (NULL) is valid and matches no row, so
    // the print comes out without notes.
    if (marcas.isEmpty())
        marcas << QStringLiteral("NULL");
    DataSet notas;
    notas.setSql(QStringLiteral("SELECT n.NFE_ID, n.NFE_NNF, n.NFE_DEMI, n.NFE_VALOR_TOTAL, p.PRT_NOME, p.PRT_LOGRADOURO, "
                                "p.PRT_NUMERO, p.PRT_BAIRRO, p.PRT_MUNICIPIO, p.PRT_ESTADO, p.PRT_TELEFONE_1 "
                                "FROM VIEW_NOTA_FISCAL n INNER JOIN PARTICIPANTE p ON p.PRT_ID = n.NFE_PRT_ID "
                                "WHERE n.NFE_ID IN (%1) ORDER BY n.NFE_NNF")
                     .arg(marcas.join(QStringLiteral(", "))));
    for (auto it = params.begin(); it != params.end(); ++it)
        notas.setParam(it.key(), it.value());
    notas.open();
    // The rows are copied into maps so that the joined address can sit beside the table's columns;
    // the detail fields below look values up by these keys.
    QList<QVariantMap> linhas;
    double total = 0;
    for (int r = 0; r < notas.recordCount(); ++r) {
        QVariantMap l;
        l[QStringLiteral("NFE_NNF")] = notas.valueAt(r, QStringLiteral("NFE_NNF"));
        l[QStringLiteral("NFE_DEMI")] = notas.valueAt(r, QStringLiteral("NFE_DEMI"));
        l[QStringLiteral("PRT_NOME")] = notas.valueAt(r, QStringLiteral("PRT_NOME"));
        QStringList end;
        // Blank parts are dropped before joining, so a missing number leaves no double comma. City
        // and state are appended as one last part.
        for (const char* c : {"PRT_LOGRADOURO", "PRT_NUMERO", "PRT_BAIRRO"})
            if (!notas.valueAt(r, QLatin1String(c)).toString().trimmed().isEmpty())
                end << notas.valueAt(r, QLatin1String(c)).toString().trimmed();
        end << notas.valueAt(r, QStringLiteral("PRT_MUNICIPIO")).toString() + QLatin1Char('-') +
                   notas.valueAt(r, QStringLiteral("PRT_ESTADO")).toString();
        l[QStringLiteral("endereco")] = end.join(QStringLiteral(", "));
        l[QStringLiteral("NFE_VALOR_TOTAL")] = notas.valueAt(r, QStringLiteral("NFE_VALOR_TOTAL"));
        // The total is summed here from the same rows that are printed; an empty value adds 0.
        total += notas.valueAt(r, QStringLiteral("NFE_VALOR_TOTAL")).toDouble();
        linhas << l;
    }

    Relatorio r;
    r.info.titulo = QStringLiteral("Romaneio");
    comercial::CabecalhoEmpresa(r, QStringLiteral("Romaneio de Entrega"));
    const Fonte rot{QStringLiteral("Arial"), 8, true};
    const Fonte val{QStringLiteral("Arial"), 10};
    auto& t = r.titulo(14);
    t.retangulo(0, 1, 190, 11);
    t.rotulo(2, 2, 40, 4, QStringLiteral("Data de Entrega"), rot);
    t.rotulo(2, 6, 40, 5, dataEntrega.toString(QStringLiteral("dd/MM/yyyy")), val);
    t.rotulo(50, 2, 100, 4, QStringLiteral("Motorista"), rot);
    t.rotulo(50, 6, 100, 5, motorista, val);
    t.rotulo(150, 2, 38, 4, QStringLiteral("Notas"), rot, Alinhamento::Direita);
    // This counts the notes found by the query, not the ids received, so it agrees with the lines
    // printed below.
    t.rotulo(150, 6, 38, 5, QString::number(linhas.size()), val, Alinhamento::Direita);
    auto& cab = r.cabecalhoColunas(6);
    cab.retangulo(0, 0, 190, 6, Caneta{0.1}, QColor(230, 230, 230));
    const Fonte fc{QStringLiteral("Arial"), 8, true};
    const Fonte fd{QStringLiteral("Arial"), 8};
    cab.rotulo(1, 1, 18, 4.5, QStringLiteral("Nº NF"), fc);
    cab.rotulo(19, 1, 20, 4.5, QStringLiteral("Emissão"), fc);
    cab.rotulo(39, 1, 60, 4.5, QStringLiteral("Cliente"), fc);
    cab.rotulo(99, 1, 62, 4.5, QStringLiteral("Endereço"), fc);
    cab.rotulo(161, 1, 28, 4.5, QStringLiteral("Valor"), fc, Alinhamento::Direita);
    auto& det = r.detalhe(9);
    det.campo(1, 1, 18, 4.5, QStringLiteral("NFE_NNF"), fd);
    // The function form is needed to format the date, as it reads the field of the record being
    // printed. It holds a reference to r, so r must stay alive until rendering has finished.
    det.campo(19, 1, 20, 4.5, [&r] { return r.valorCampo(QStringLiteral("NFE_DEMI")).toDate().toString(QStringLiteral("dd/MM/yyyy")); }, fd);
    det.campo(39, 1, 60, 4.5, QStringLiteral("PRT_NOME"), fd);
    det.campo(99, 1, 62, 4.5, QStringLiteral("endereco"), fd);
    det.campo(161, 1, 28, 4.5, QStringLiteral("NFE_VALOR_TOTAL"), fd, Alinhamento::Direita).casasDecimais = 2;
    det.rotulo(39, 5, 50, 3.5, QStringLiteral("Recebido por: ______________________"), Fonte{QStringLiteral("Arial"), 6.5});
    det.linha(0, 8.8, 190, 8.8, Caneta{0.1, true});
    // Hands over the records for the detail band, one map per note.
    r.registros(linhas);
    auto& res = r.resumo(24);
    res.rotulo(120, 2, 40, 5, QStringLiteral("Total:"), Fonte{QStringLiteral("Arial"), 10, true}, Alinhamento::Direita);
    res.rotulo(161, 2, 28, 5, comercial::Dinheiro(total), Fonte{QStringLiteral("Arial"), 10, true}, Alinhamento::Direita);
    res.linha(10, 20, 90, 20);
    res.rotulo(10, 20.5, 80, 4, QStringLiteral("Motorista"), Fonte{QStringLiteral("Arial"), 8}, Alinhamento::Centro);
    res.linha(110, 20, 190, 20);
    res.rotulo(110, 20.5, 80, 4, QStringLiteral("Expedição"), Fonte{QStringLiteral("Arial"), 8}, Alinhamento::Centro);
    comercial::RodapePaginas(r);
    // Rendering happens while r and the functions that refer to it still exist; only the finished
    // document leaves this function.
    return renderiza(r);
}

// The reference allows another function with the same signature to be assigned. The static is
// created on first use, so installing a replacement does not depend on the order in which source
// files are initialised.
Impressao& ImpressaoInstalada()
{
    static Impressao f = ImpressaoRomaneio;
    return f;
}

} // namespace romaneio
