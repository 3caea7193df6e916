/*
 * Provides a configurable dialog that prints a list between a first and a last record, ordered by
 * code or by description. Opening selects code order and fills the range with the table's first
 * and last records; leaving a box snaps it to an existing record, and printing checks the range,
 * runs the query for the chosen order and passes the rows to the report. The table, queries, texts
 * and columns come from cfg_, so one class serves several lists. The order buttons decide which
 * pair of boxes is enabled, compared and bound.
 */
#include "commercial/legacy/forms/impressao_faixa.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/documento.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zel::comercial::legado {

TImpressaoFaixa::TImpressaoFaixa(const ConfigImpressaoFaixa& c, QWidget* parent)
    : TLegadoBase(c.nome, c.caption, parent), cfg_(c)
{
    auto* v = new QVBoxLayout(this);
    auto* gOrdem = new QGroupBox(QStringLiteral("Ordem de impressão"), this);
    auto* ho = new QHBoxLayout(gOrdem);
    ordem_codigo = new QRadioButton(QStringLiteral("Código"), gOrdem);
    ordem_codigo->setObjectName(QStringLiteral("ordem_codigo"));
    ordem_descricao = new QRadioButton(QStringLiteral("Descrição"), gOrdem);
    ordem_descricao->setObjectName(QStringLiteral("ordem_descricao"));
    ho->addWidget(ordem_codigo);
    ho->addWidget(ordem_descricao);
    ho->addStretch(1);
    v->addWidget(gOrdem);
    auto* gFaixa = new QGroupBox(QStringLiteral("Faixa de impressão"), this);
    auto* gf = new QGridLayout(gFaixa);
    auto caixa = [&](const char* nome, int tam) {
        auto* e = new QLineEdit(gFaixa);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tam);
        return e;
    };
    codigo_ini = caixa("codigo_ini", c.tamanhoCodigo);
    codigo_fim = caixa("codigo_fim", c.tamanhoCodigo);
    // The validator stops at 9999 whatever tamanhoCodigo allows, so longer codes need both limits
    // changed.
    codigo_ini->setValidator(new QIntValidator(0, 9999, codigo_ini));
    codigo_fim->setValidator(new QIntValidator(0, 9999, codigo_fim));
    codigo_ini->setMaximumWidth(70);
    codigo_fim->setMaximumWidth(70);
    descricao_ini = caixa("descricao_ini", c.tamanhoDescricao);
    descricao_fim = caixa("descricao_fim", c.tamanhoDescricao);
    gf->addWidget(new QLabel(QStringLiteral("Inicial"), gFaixa), 0, 0);
    gf->addWidget(codigo_ini, 0, 1);
    gf->addWidget(descricao_ini, 0, 2);
    gf->addWidget(new QLabel(QStringLiteral("Final"), gFaixa), 1, 0);
    gf->addWidget(codigo_fim, 1, 1);
    gf->addWidget(descricao_fim, 1, 2);
    gf->setColumnStretch(2, 1);
    v->addWidget(gFaixa);
    auto* gSaida = new QGroupBox(QStringLiteral("Saída"), this);
    auto* hs = new QHBoxLayout(gSaida);
    saida_video = new QRadioButton(QStringLiteral("Vídeo"), gSaida);
    saida_video->setObjectName(QStringLiteral("saida_video"));
    saida_impressora = new QRadioButton(QStringLiteral("Impressora"), gSaida);
    saida_impressora->setObjectName(QStringLiteral("saida_impressora"));
    saida_video->setChecked(true);
    hs->addWidget(saida_video);
    hs->addWidget(saida_impressora);
    hs->addStretch(1);
    v->addWidget(gSaida);
    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    b_imprimir = botao(QStringLiteral("&Imprimir"), QStringLiteral("b_imprimir"), hb);
    b_sair = botao(QStringLiteral("Sai&r"), QStringLiteral("b_sair"), hb);
    v->addLayout(hb);
    resize(520, 300);

    // The query or the report may throw, and the exception must not leave the slot.
    connect(b_imprimir, &QPushButton::clicked, this, [this] {
        try {
            b_imprimirClick();
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    // The two order buttons exclude each other, so listening to this one catches a switch in
    // either direction exactly once. Depending on the configuration, the switch refills the range
    // or keeps the typed one and only swaps the enabled boxes.
    connect(ordem_codigo, &QRadioButton::toggled, this, [this] {
        if (cfg_.refazAoTrocarOrdem)
            PreencherFaixa();
        else
            habilitarCaixas();
    });
    for (QLineEdit* e : {codigo_ini, codigo_fim, descricao_ini, descricao_fim})
        aoSair(e, [this, e] { faixaExit(e); });
}

// Tests the description button, so code order also applies before FormShow, when neither button is
// checked.
bool TImpressaoFaixa::porCodigo() const { return !ordem_descricao->isChecked(); }

void TImpressaoFaixa::habilitarCaixas()
{
    codigo_ini->setEnabled(porCodigo());
    codigo_fim->setEnabled(porCodigo());
    descricao_ini->setEnabled(!porCodigo());
    descricao_fim->setEnabled(!porCodigo());
}

void TImpressaoFaixa::AoAbrir()
{
    FormShow();
}

void TImpressaoFaixa::FormShow()
{
    // Blocks toggled so that selecting code order does not fill the range too; the explicit call
    // below fills it once, even if the button was already checked.
    const QSignalBlocker b(ordem_codigo);
    ordem_codigo->setChecked(true);
    PreencherFaixa();
}

// Walks the table in the chosen order, keeping the first row as the start and the last as the end.
// Codes 3, 7 and 12 give 3 to 12; a single row fills both ends and an empty table blanks all four
// boxes. In description order the codes are those of the first and last descriptions, so the
// starting code may be the higher one.
void TImpressaoFaixa::PreencherFaixa()
{
    const QString ordem = porCodigo() ? QStringLiteral("codigo") : QStringLiteral("descricao");
    // Table and column names cannot be bound as parameters, so they are joined into the text; they
    // come from the configuration and two fixed words, not from typed input.
    zel::db::Query q(QStringLiteral("SELECT codigo, descricao FROM ") + cfg_.tabela + QStringLiteral(" ORDER BY ") + ordem);
    q.exec();
    bool primeiro = true;
    QString c0, d0, c1, d1;
    while (q.next()) {
        if (primeiro) {
            c0 = q.value(0).toString();
            d0 = q.value(1).toString();
            primeiro = false;
        }
        c1 = q.value(0).toString();
        d1 = q.value(1).toString();
    }
    codigo_ini->setText(c0);
    descricao_ini->setText(d0);
    codigo_fim->setText(c1);
    descricao_fim->setText(d1);
    habilitarCaixas();
}

// Replaces the typed value with the first record at or above it and fills both code and
// description of that end. With codes 3, 7 and 12, typing 5 gives 7, at either end, while 13 finds
// nothing, shows the error and returns the focus. An empty code box counts as 0 and so gives the
// lowest code from 0 up.
void TImpressaoFaixa::faixaExit(QLineEdit* caixa)
{
    const bool codigo = caixa == codigo_ini || caixa == codigo_fim;
    const bool inicio = caixa == codigo_ini || caixa == descricao_ini;
    zel::db::Query q(QStringLiteral("SELECT codigo, descricao FROM ") + cfg_.tabela +
                     (codigo ? QStringLiteral(" WHERE codigo >= :v ORDER BY codigo LIMIT 1")
                             : QStringLiteral(" WHERE descricao >= :v ORDER BY descricao LIMIT 1")));
    q.bind(QStringLiteral("v"), codigo ? QVariant(caixa->text().trimmed().toInt()) : QVariant(caixa->text())).exec();
    if (!q.next()) {
        zel::ui::Dialogs::instance().error(cfg_.naoEncontrado, QStringLiteral("Erro"));
        caixa->setFocus();
        return;
    }
    (inicio ? codigo_ini : codigo_fim)->setText(q.value(0).toString());
    (inicio ? descricao_ini : descricao_fim)->setText(q.value(1).toString());
    // Leaving a start box does not compare the range, so the user can raise the start before
    // adjusting the end; printing checks it again.
    if (!inicio)
        FaixaCoerente();
}

// Codes are compared as numbers, since as text "10" would come before "9". An end equal to the
// start is valid and selects one record. On failure the focus goes to the start box of the active
// order.
bool TImpressaoFaixa::FaixaCoerente()
{
    const bool ok = porCodigo() ? codigo_fim->text().toInt() >= codigo_ini->text().toInt()
                                : descricao_fim->text() >= descricao_ini->text();
    if (!ok) {
        zel::ui::Dialogs::instance().error(QStringLiteral("Incoerência nos parâmetros informados."), QStringLiteral("Erro"));
        (porCodigo() ? codigo_ini : descricao_ini)->setFocus();
    }
    return ok;
}

void TImpressaoFaixa::b_imprimirClick()
{
    if (!FaixaCoerente())
        return;
    // Keeps a second click from starting the same report while this one is being prepared.
    b_imprimir->setEnabled(false);
    // Both configured queries must use the parameters :ini and :fim, holding numbers in code order
    // and text in description order.
    zel::db::Query q(porCodigo() ? cfg_.sqlPorCodigo : cfg_.sqlPorDescricao);
    if (porCodigo())
        q.bind(QStringLiteral("ini"), codigo_ini->text().toInt()).bind(QStringLiteral("fim"), codigo_fim->text().toInt());
    else
        q.bind(QStringLiteral("ini"), descricao_ini->text()).bind(QStringLiteral("fim"), descricao_fim->text());
    q.exec();
    QList<QVariantMap> linhas;
    while (q.next()) {
        QVariantMap m;
        const QSqlRecord r = q.record();
        // Keys are lower case whatever case the driver reports, so the report columns have to be
        // named that way. Columns sharing a name would overwrite each other, leaving the last one.
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i).toLower(), q.value(i));
        linhas << m;
    }
    if (linhas.isEmpty()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("Não existem registros a serem impressos."));
    } else {
        const zel::report::Documento doc = RelatorioListaLegado(cfg_.tituloRelatorio, cfg_.colunas, linhas, cfg_.rodape);
        MostrarRelatorioLegado(doc, saida_impressora->isChecked(), this);
    }
    b_imprimir->setEnabled(true);
}

} // namespace zel::comercial::legado
