/*
 * Shared tools for the listings: they convert and check filter values, run a query, format values
 * and lay out report columns. A listing's filter goes through Abrir into a dataset, whose rows
 * Linhas can copy out, while NovaListagem supplies the report. CabecalhoColunas and Detalhe then
 * take the same column list, which keeps titles and values aligned.
 */
#include "reports/listagens/listagem_base.h"

#include "platform/db/dataset.h"
#include "platform/text/texto.h"

#include <QDateTime>
#include <QLocale>

namespace relatorios::listagens {

// Spaces around the number are accepted, so " 42 " gives 42; empty text, letters or a value
// outside the int range throw, quoting the text as received.
int ComoInteiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroListagem(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

QDateTime DataOuZero(const QDate& d)
{
    return QDateTime(d.isValid() ? d : QDate(1899, 12, 30), QTime(0, 0));
}

// The initial date is tested first, so when both are missing only "de" is reported. The order of
// the two dates is not compared.
void ExigirPeriodo(const QDate& de, const QDate& ate)
{
    if (!de.isValid())
        throw ErroListagem(QStringLiteral("O valor \"de\" deve ser preenchido."));
    if (!ate.isValid())
        throw ErroListagem(QStringLiteral("O valor \"até\" deve ser preenchido."));
}

// Makes the final day inclusive: 31/03/2024 becomes 31/03/2024 23:59:59. An invalid date gives the
// same fallback as DataOuZero, at midnight.
QDateTime FimDoDia(const QDate& d)
{
    return QDateTime(d.isValid() ? d : QDate(1899, 12, 30), d.isValid() ? QTime(23, 59, 59) : QTime(0, 0));
}

QString Data(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString Numero(double v, int casas, bool milhar)
{
    return zel::texto::TextoNumero(v, casas, milhar);
}

QString Reais(double v)
{
    return QStringLiteral("R$ ") + Numero(v);
}

void Abrir(zel::db::DataSet& ds, const FiltroListagem& f)
{
    // Closing and clearing first keeps the parameters of an earlier query out of this one; the
    // values are set after the SQL and before opening.
    ds.close();
    ds.clearParams();
    ds.setSql(f.sql);
    for (auto it = f.parametros.begin(); it != f.parametros.end(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

// Each map is keyed by field name, so a repeated name keeps its last value. The cursor ends on the
// first row, ready for another pass.
QList<QVariantMap> Linhas(zel::db::DataSet& ds)
{
    QList<QVariantMap> linhas;
    for (ds.first(); !ds.eof(); ds.next()) {
        QVariantMap l;
        for (int i = 0; i < ds.fieldCount(); ++i)
            l.insert(ds.fieldAt(i).name(), ds.fieldAt(i).value());
        linhas << l;
    }
    ds.first();
    return linhas;
}

rp::Fonte FonteListagem(double pontos, bool negrito)
{
    rp::Fonte f;
    f.nome = QStringLiteral("Arial");
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

double Largura(const rp::Relatorio& r)
{
    // In landscape the longer side is the width: 210 by 297 with margins of 10 gives 277.
    const bool deitada = r.pagina.orientacao == rp::Orientacao::Paisagem;
    const double w = deitada ? std::max(r.pagina.largura, r.pagina.altura) : r.pagina.largura;
    return w - r.pagina.margemEsquerda - r.pagina.margemDireita;
}

std::unique_ptr<TfrmRelatorioBase> NovaListagem(const QString& titulo, const QString& filtro, bool paisagem)
{
    auto base = std::make_unique<TfrmRelatorioBase>(paisagem ? rp::Orientacao::Paisagem : rp::Orientacao::Retrato);
    base->lbTitulo->texto = titulo;
    base->lbFiltro->texto = filtro;
    base->Relatorio.info.titulo = titulo;
    base->Relatorio.info.autor = base->FCabecalho_Nome;
    return base;
}

rp::Banda& CabecalhoColunas(rp::Relatorio& r, const QList<Coluna>& colunas, bool emTodasPaginas, double fonte)
{
    rp::Banda& b = emTodasPaginas ? r.cabecalhoColunas(6) : r.titulo(6);
    double x = 0;
    // Columns of 20 and 50 put titles at 0.5 and 20.5, with widths 19 and 49, leaving a gap
    // between neighbours.
    for (const Coluna& c : colunas) {
        b.rotulo(x + 0.5, 0.8, c.largura - 1, 4.5, c.titulo, FonteListagem(fonte, true), c.alinhamento);
        x += c.largura;
    }
    b.linha(0, 5.7, Largura(r), 5.7);
    return b;
}

rp::Banda& Detalhe(rp::Relatorio& r, const QList<Coluna>& colunas, const QString& tipo, bool negrito, double fonte)
{
    rp::Banda& b = r.detalhe(4.6);
    rp::Relatorio* rel = &r;
    double x = 0;
    for (const Coluna& c : colunas) {
        // A column without a field prints nothing but still advances x, so later ones stay under
        // their titles.
        if (!c.campo.isEmpty()) {
            rp::Elemento& e = b.memo(x + 0.5, 0.4, c.largura - 1, 4, QString(), FonteListagem(fonte, negrito), true);
            const QString campo = c.campo;
            // Evaluated at print time through a plain pointer, so the report must outlive the band
            // and stay at the same address.
            e.valor = [rel, campo] { return rel->valorCampo(campo).toString(); };
            e.alinhamento = c.alinhamento;
        }
        x += c.largura;
    }
    // With a type given, the band prints only for rows whose "tipo" field equals it, so several
    // detail bands can share one dataset.
    if (!tipo.isEmpty())
        b.aoImprimir = [rel, tipo](rp::Banda&, bool& imprimir) {
            imprimir = rel->valorCampo(QStringLiteral("tipo")).toString() == tipo;
        };
    return b;
}

}  // namespace relatorios::listagens
