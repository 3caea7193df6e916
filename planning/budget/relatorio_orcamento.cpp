/*
 * Turns the statement tree into printable documents by two routes. The data route flattens the
 * tree into a dataset of texts, one record per printed row, and lays it out as a banded report.
 * The picture route cuts an image of the statement into strips that fit a page and prints each
 * strip as one record. On the data route the dataset has to be created and filled before its
 * document is asked for, and it must outlive the report, which reads it while rendering. In both
 * routes a print handler adjusts the detail band for each record.
 */
#include "planning/budget/relatorio_orcamento.h"

#include "platform/db/connection.h"
#include "platform/report/registro.h"

#include <QDateTime>
#include <vector>

namespace planejamento {

namespace rp = zel::report;
using zel::db::DataSet;
using zel::db::FieldType;

namespace {

bool imprime(const TTreeData& l, NivelRelatorio nivel)
{
    // Raiz keeps levels 0 and 1, so a level 2 row is left out. A level that is not a number
    // converts to 0 and is printed.
    return nivel == NivelRelatorio::Todos || l.F_Nivel.toInt() <= 1;
}

QString nomeEmpresa()
{
    // Queried again for each document. The name is only decoration, so a database error here must
    // not stop a print whose figures are already at hand.
    try {
        return zel::db::Query::scalar(QStringLiteral("SELECT nome FROM empresa WHERE id = 1")).toString();
    } catch (const std::exception&) {
        return QString();   // the print goes on without the company line
    }
}

// Ties a dataset field to its UTF-8 heading. Both pointers refer to string literals, so copies of
// the struct own nothing.
struct ColunaRelatorio {
    const char* campo;
    const char* titulo;
};

// Title, company, filter line, column heads, rows with the account indented by its level, page
// numbers.
std::unique_ptr<rp::Relatorio> montar(DataSet& cds, const QString& titulo, const QString& filtro,
                                      const std::vector<ColunaRelatorio>& colunas, bool paisagem)
{
    auto r = std::make_unique<rp::Relatorio>();
    if (paisagem) {
        r->pagina.largura = 297;
        r->pagina.altura = 210;
        r->pagina.orientacao = rp::Orientacao::Paisagem;
    }
    r->info.titulo = titulo;
    const QString empresa = nomeEmpresa();
    r->info.autor = empresa;
    // The usable width in millimetres, taken after the page may have been turned; the positions
    // below derive from it.
    const double L = r->pagina.largura - r->pagina.margemEsquerda - r->pagina.margemDireita;
    r->registros(cds);

    rp::Fonte normal;
    normal.pontos = 8;
    rp::Fonte negrito = normal;
    negrito.negrito = true;

    rp::Banda& cab = r->cabecalhoPagina(24);
    rp::Fonte fEmpresa = negrito;
    fEmpresa.pontos = 11;
    cab.rotulo(0, 0, L * 0.7, 6, empresa, fEmpresa);
    cab.rotulo(L * 0.7, 0, L * 0.3, 5, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
               normal, rp::Alinhamento::Direita);
    rp::Fonte fTitulo = negrito;
    fTitulo.pontos = 13;
    cab.rotulo(0, 7, L, 7, titulo, fTitulo, rp::Alinhamento::Centro);
    rp::Elemento& lbFiltro = cab.rotulo(0, 15, L, 5, filtro, normal);
    lbFiltro.nome = QStringLiteral("lbFiltro");
    cab.linha(0, 22, L, 22, rp::Caneta{0.4});

    // The account column takes what the figure columns leave.
    const double wFig = paisagem ? 30 : 32;
    // Six landscape figures of 30 mm take 180 mm from the right edge, two portrait ones of 32 mm
    // take 64 mm; the account gets the width before xFig.
    const double xFig = L - wFig * double(colunas.size());
    rp::Banda& col = r->cabecalhoColunas(7);
    col.rotulo(1, 1, xFig - 2, 5, QStringLiteral("Plano de Contas"), negrito);
    for (size_t i = 0; i < colunas.size(); ++i)
        col.rotulo(xFig + wFig * double(i), 1, wFig - 1, 5, QString::fromUtf8(colunas[i].titulo), negrito,
                   rp::Alinhamento::Direita);
    col.linha(0, 6.5, L, 6.5);

    rp::Relatorio* rel = r.get();
    rp::Banda& det = r->detalhe(5);
    rp::Elemento& conta = det.campo(1, 0.5, xFig - 2, 4, QStringLiteral("CONTA"), normal);
    // The print handler finds the account among the band's elements by this name.
    conta.nome = QStringLiteral("CONTA");
    for (size_t i = 0; i < colunas.size(); ++i)
        det.campo(xFig + wFig * double(i), 0.5, wFig - 1, 4, QLatin1String(colunas[i].campo), normal,
                  rp::Alinhamento::Direita);
    const double xConta = 1, wConta = xFig - 2;
    // Runs during rendering, after this function has returned, hence the captured copies. The
    // pointer rel stays good because returning the unique_ptr moves the ownership and not the
    // report itself.
    det.aoImprimir = [rel, normal, negrito, xConta, wConta](rp::Banda& b, bool&) {
        const int nivel = rel->valorCampo(QStringLiteral("NIVEL")).toInt();
        const double recuo = 5.0 * nivel;
        for (rp::Elemento& e : b.elementos()) {
            if (e.nome == QLatin1String("CONTA")) {
                // Computed from the fixed xConta and wConta and not from the element's current
                // values, because the same element serves each record and the indents would add
                // up. At level 2 the account starts 10 mm further right and is 10 mm narrower, so
                // its right edge stays clear of the first figure.
                e.x = xConta + recuo;
                e.largura = wConta - recuo;
            }
            // Statement lines stand out from categories and accounts.
            e.fonte = nivel == 0 ? negrito : normal;
        }
    };

    rp::Banda& pe = r->rodapePagina(7);
    pe.linha(0, 1, L, 1);
    pe.sistema(0, 2, L, 4.5, QStringLiteral("Página {pagina} de {paginas}"), normal, rp::Alinhamento::Direita);
    return r;
}

} // namespace

std::unique_ptr<DataSet> CriarCdsOrcamento()
{
    // The figures are text fields, so the report prints them as the tree gives them. NIVEL is one
    // character wide, enough for levels 0 to 9.
    auto ds = std::make_unique<DataSet>();
    ds->addField(QStringLiteral("CONTA"), FieldType::String, 100);
    ds->addField(QStringLiteral("NIVEL"), FieldType::String, 1);
    for (const char* c : {"PROJETADO", "PRO_PERCENTUAL", "REALIZADO", "REA_PERCENTUAL", "VARIACAO", "VAR_PERCENTUAL"})
        ds->addField(QLatin1String(c), FieldType::String, 20);
    ds->createDataSet();
    return ds;
}

std::unique_ptr<DataSet> CriarCdsDRE()
{
    auto ds = std::make_unique<DataSet>();
    ds->addField(QStringLiteral("CONTA"), FieldType::String, 100);
    ds->addField(QStringLiteral("NIVEL"), FieldType::String, 1);
    ds->addField(QStringLiteral("REALIZADO"), FieldType::String, 20);
    ds->addField(QStringLiteral("PERCENTUAL"), FieldType::String, 20);
    ds->createDataSet();
    return ds;
}

namespace {

void esvaziar(DataSet& cds)
{
    if (!cds.active())
        cds.createDataSet();
    // Deletes from the front until nothing is left. The fields stay, so the same dataset can be
    // filled again for another period or level.
    cds.first();
    while (!cds.isEmpty())
        cds.remove();
}

} // namespace

// Copies the figures of the one period chosen by grupo. The records keep the order of EmOrdem,
// which matters because the print shows the hierarchy only by indent and bold type.
void PreencherOrcamento(DataSet& cds, const ArvoreOrcamento& arvore, int grupo, NivelRelatorio nivel)
{
    esvaziar(cds);
    // The order must match the values 0 to 5 of Coluna, since the loop casts its counter: k = 1
    // stores Coluna(1) in PRO_PERCENTUAL. Reordering one side alone would put figures under the
    // wrong heading.
    static const char* const campos[6] = {"PROJETADO", "PRO_PERCENTUAL", "REALIZADO",
                                          "REA_PERCENTUAL", "VARIACAO", "VAR_PERCENTUAL"};
    for (const NoArvore* no : arvore.EmOrdem()) {
        const TTreeData& l = no->dados;
        if (!imprime(l, nivel))
            continue;
        cds.append();
        cds.setValue(QStringLiteral("CONTA"), l.F_Unidade);
        cds.setValue(QStringLiteral("NIVEL"), QString::number(l.F_Nivel.toInt()));
        for (int k = 0; k < 6; ++k)
            cds.setValue(QLatin1String(campos[k]), l.valor(grupo, Coluna(k)));
        cds.post();
    }
    // Leaves the cursor on the first record instead of the last one appended.
    cds.first();
}

void PreencherDRE(DataSet& cds, const ArvoreOrcamento& arvore, int grupo, NivelRelatorio nivel)
{
    esvaziar(cds);
    for (const NoArvore* no : arvore.EmOrdem()) {
        const TTreeData& l = no->dados;
        if (!imprime(l, nivel))
            continue;
        cds.append();
        cds.setValue(QStringLiteral("CONTA"), l.F_Unidade);
        cds.setValue(QStringLiteral("NIVEL"), QString::number(l.F_Nivel.toInt()));
        cds.setValue(QStringLiteral("REALIZADO"), l.valor(grupo, REA));
        // The realized percentage goes under the shorter name PERCENTUAL, the one CriarCdsDRE
        // creates and RelatorioDRE prints.
        cds.setValue(QStringLiteral("PERCENTUAL"), l.valor(grupo, POR_REA));
        cds.post();
    }
    cds.first();
}

QString FiltroRelatorio(const QString& orcamento, const QString& periodo)
{
    return QStringLiteral("Orçamento Geral: [") + orcamento + QStringLiteral("] Mês:[") + periodo + QStringLiteral("]");
}

std::unique_ptr<rp::Relatorio> RelatorioOrcamento(DataSet& cds, const QString& filtro)
{
    // The field names must exist in CriarCdsOrcamento. Each "Percentual" belongs to the figure on
    // its left.
    return montar(cds, QStringLiteral("Programação - Orçamento"), filtro,
                  {{"PROJETADO", "Projetado"}, {"PRO_PERCENTUAL", "Percentual"}, {"REALIZADO", "Realizado"},
                   {"REA_PERCENTUAL", "Percentual"}, {"VARIACAO", "Variação"}, {"VAR_PERCENTUAL", "Percentual"}},
                  true);
}

std::unique_ptr<rp::Relatorio> RelatorioDRE(DataSet& cds, const QString& filtro)
{
    return montar(cds, QStringLiteral("DRE - Demonstração do Resultado do Exercício"), filtro,
                  {{"REALIZADO", "Realizado"}, {"PERCENTUAL", "Percentual"}}, false);
}

ImpressaoPlanejamento& ImpressaoOrcamento()
{
    // Empty until a caller assigns a function through the returned reference; from then on
    // DocumentoOrcamento calls that function instead of laying out its own report.
    static ImpressaoPlanejamento f;
    return f;
}

ImpressaoPlanejamento& ImpressaoDRE()
{
    static ImpressaoPlanejamento f;
    return f;
}

rp::Documento DocumentoOrcamento(DataSet& cds, const QString& filtro)
{
    if (ImpressaoOrcamento())
        return ImpressaoOrcamento()(cds, filtro);
    // The temporary report lives until the end of this statement, so the pointer held by its print
    // handler is valid throughout the rendering.
    return rp::renderiza(*RelatorioOrcamento(cds, filtro));
}

rp::Documento DocumentoDRE(DataSet& cds, const QString& filtro)
{
    if (ImpressaoDRE())
        return ImpressaoDRE()(cds, filtro);
    return rp::renderiza(*RelatorioDRE(cds, filtro));
}

namespace {

// Where the picture may be cut: its row ends, from its text "linhas"; none: only its bottom.
QVector<double> fimDasLinhas(const QImage& imagem, double altura)
{
    QVector<double> r;
    for (const QString& t : imagem.text(QStringLiteral("linhas")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        // Accepts only strictly rising heights inside the picture. With a height of 100,
        // "20,20,50,x,130" leaves 20 and 50, and the bottom, 100, is added after the loop.
        if (ok && v > 0 && v <= altura && (r.isEmpty() || v > r.last()))
            r << v;
    }
    if (r.isEmpty() || r.last() < altura)
        r << altura;
    return r;
}

// The strip of the picture between two heights (device-independent pixels).
QImage faixa(const QImage& imagem, double de, double ate)
{
    const double dpr = imagem.devicePixelRatio();
    // The copy counts physical pixels, so heights are multiplied by the ratio: at ratio 2, the
    // strip from 20 to 50 is 60 pixel rows starting at row 40. The minimum of one row keeps a very
    // thin strip from becoming a null image.
    QImage f = imagem.copy(QRect(0, qRound(de * dpr), imagem.width(), std::max(1, qRound((ate - de) * dpr))));
    f.setDevicePixelRatio(dpr);
    return f;
}

void layoutProgramacao(rp::Relatorio& r, const rp::Parametros& p)
{
    const QImage imagem = p.imagens.value(QStringLiteral("Bitmap1"));
    const double dpr = imagem.isNull() ? 1.0 : imagem.devicePixelRatio();
    const double largura = imagem.width() / dpr, altura = imagem.height() / dpr;   // pixels
    // Landscape when the picture is wider than a portrait page holds.
    if (rp::px(largura) > r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita) {
        r.pagina.largura = 297;
        r.pagina.altura = 210;
        r.pagina.orientacao = rp::Orientacao::Paisagem;
    }
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    r.info.autor = p.texto(QStringLiteral("empresa"));
    // Measured after the orientation is settled, since the scale below depends on it. A picture
    // twice as wide as this gets a scale of 0.5.
    const double L = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;
    // Shrunk to the page's width, never enlarged.
    const double escala = largura > 0 ? std::min(1.0, L / rp::px(largura)) : 1.0;
    // Picture pixels to millimetres on paper, shrink included. Titles, strips and page capacity
    // all go through it, so they stay in proportion.
    const auto mm = [escala](double pixels) { return rp::px(pixels) * escala; };

    rp::Fonte normal;
    normal.pontos = 8;
    rp::Fonte negrito = normal;
    negrito.negrito = true;
    rp::Banda& cab = r.cabecalhoPagina(24);
    rp::Fonte fEmpresa = negrito;
    fEmpresa.pontos = 11;
    cab.rotulo(0, 0, L * 0.7, 6, p.texto(QStringLiteral("empresa")), fEmpresa);
    cab.rotulo(L * 0.7, 0, L * 0.3, 5, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")), normal,
               rp::Alinhamento::Direita);
    rp::Fonte fTitulo = negrito;
    fTitulo.pontos = 13;
    cab.rotulo(0, 7, L, 7, p.texto(QStringLiteral("titulo")), fTitulo, rp::Alinhamento::Centro);
    cab.rotulo(0, 15, L, 5, p.texto(QStringLiteral("filtro")), normal);
    cab.linha(0, 22, L, 22, rp::Caneta{0.4});
    rp::Banda& pe = r.rodapePagina(7);
    pe.linha(0, 1, L, 1);
    pe.sistema(0, 2, L, 4.5, QStringLiteral("Página {pagina} de {paginas}"), normal, rp::Alinhamento::Direita);

    if (imagem.isNull()) {
        // Without a picture there are no strips to count; the page head and footer are already set
        // up.
        r.registros(0);
        return;
    }
    const QVector<double> fins = fimDasLinhas(imagem, altura);
    // The column titles head every page; the rows follow, as many whole ones as a page holds.
    const double titulos = fins.size() > 1 ? fins.first() : 0;
    // With a single row end there is nothing to tell titles from rows, so titulos is 0 and the
    // whole picture is treated as body.
    if (titulos > 0) {
        rp::Banda& col = r.cabecalhoColunas(mm(titulos));
        col.imagem(0, 0, mm(largura), mm(titulos), faixa(imagem, 0, titulos), rp::EscalaImagem::Esticar);
    }
    // The height left for rows on a page. The 24 and 7 repeat the heights of the page head and
    // footer above and must change with them; the last half millimetre is slack for strips rounded
    // to whole pixels.
    const double cabe = r.pagina.altura - r.pagina.margemSuperior - r.pagina.margemInferior - 24 - 7 - mm(titulos) - 0.5;
    std::vector<QImage> faixas;
    double inicio = titulos;
    // The first end is the bottom of the titles, where the rows start, so it is skipped.
    int i = titulos > 0 ? 1 : 0;
    while (inicio < altura - 1e-9 && i < fins.size()) {
        double fim = -1;
        // Adds whole rows while the strip still fits. With ends 20, 50, 80 and 110, titles of 20
        // and room for 65 pixels, the first strip runs from 20 to 80 and the second from 80 to
        // 110.
        while (i < fins.size() && mm(fins[i] - inicio) <= cabe) {
            fim = fins[i];
            ++i;
        }
        // Dividing by mm(1.0) turns the room back into pixels. A row from 20 to 200 with room for
        // 65 is cut at 85 and 150, and its remainder ends at 200.
        if (fim < 0)   // one row taller than a page: cut it where the page ends
            fim = std::min(altura, inicio + cabe / mm(1.0));
        faixas.push_back(faixa(imagem, inicio, fim));
        inicio = fim;
        // Passes ends the cut has already reached, with a tolerance for floating-point error, so
        // that no strip of zero height follows.
        while (i < fins.size() && fins[i] <= inicio + 1e-9)
            ++i;
    }
    // There is no dataset on this route: the record count is the number of strips, and the current
    // record number is the index into them.
    r.registros(int(faixas.size()));
    rp::Banda& det = r.detalhe(1);
    // The empty image and the height of 1 only hold the place until the handler sets both for each
    // strip.
    rp::Elemento& foto = det.imagem(0, 0, mm(largura), 1, QImage(), rp::EscalaImagem::Esticar);
    foto.nome = QStringLiteral("Bitmap1");
    rp::Relatorio* rel = &r;
    // The strips are captured by copy because the local vector is gone when the report is
    // rendered.
    det.aoImprimir = [rel, faixas, mm](rp::Banda& b, bool&) {
        const QImage& f = faixas[size_t(rel->registroAtual())];
        rp::Elemento* e = b.elemento(QStringLiteral("Bitmap1"));
        e->imagem = f;
        e->altura = mm(f.height() / f.devicePixelRatio());
        // The band follows its strip, so a short last strip takes no more height than it needs.
        b.altura = e->altura;
    };
}

} // namespace

void RegistrarProjetoProgramacao()
{
    // A layout already registered under these names is kept, which also makes repeated calls
    // harmless.
    if (!rp::relatorioRegistrado(kProjetoProgramacao, kRelatorioProgramacao))
        rp::registraRelatorio(kProjetoProgramacao, kRelatorioProgramacao, layoutProgramacao);
}

rp::Documento DocumentoProjetoProgramacao(const QImage& imagem, const QString& titulo, const QString& filtro)
{
    // Has to come before criaRelatorio, which looks the layout up by name. The parameter keys
    // below are the ones layoutProgramacao reads.
    RegistrarProjetoProgramacao();
    rp::Parametros p;
    p.textos[QStringLiteral("titulo")] = titulo;
    p.textos[QStringLiteral("empresa")] = nomeEmpresa();
    p.textos[QStringLiteral("filtro")] = filtro;
    p.imagens[QStringLiteral("Bitmap1")] = imagem;
    auto rel = rp::criaRelatorio(kProjetoProgramacao, kRelatorioProgramacao, p);
    return rp::renderiza(*rel);
}

} // namespace planejamento
