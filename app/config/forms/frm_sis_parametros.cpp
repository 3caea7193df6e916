/*
 * Edits the parameters record on tabs described by a list of editors, plus hand-made rows for the
 * logo and the bank. The constructor builds the controls, installs GravarParametros as the save
 * action and then loads the record in edit or insert state, which the document lookups require
 * before they write to it. Codes are resolved to names when the cursor leaves their box or from a
 * search. The logo box is copied to the dataset on saving, while the bank boxes stay outside it.
 */
#include "app/config/forms/frm_sis_parametros.h"

#include "platform/dialogs/dialogs.h"

#include "app/config/forms/ao_sair.h"
#include "app/config/forms/frm_pesquisas.h"
#include "app/core/sistema_global.h"
#include "app/config/dm_manutencao_configuracao.h"
#include "platform/sys/system.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

using zel::db::DataSet;
using zel::ui::EditorCadastro;
using Tipo = zel::ui::EditorCadastro::Tipo;

namespace {
const QStringList simNao = {QStringLiteral("Sim"), QStringLiteral("Não")};
const QStringList naoSim = {QStringLiteral("Não"), QStringLiteral("Sim")};

// A check box gets the words "Sim" and "Não" as its checked and unchecked values, the same words
// the yes/no lists offer.
EditorCadastro ed(const char* aba, const char* rotulo, const char* campo, Tipo tipo = Tipo::Texto,
                  const QStringList& itens = {})
{
    EditorCadastro e;
    e.aba = QString::fromUtf8(aba);
    e.rotulo = QString::fromUtf8(rotulo);
    e.campo = QString::fromUtf8(campo);
    e.tipo = tipo;
    e.itens = itens;
    if (tipo == Tipo::Caixa) {
        e.marcado = QStringLiteral("Sim");
        e.desmarcado = QStringLiteral("Não");
    }
    return e;
}

QList<EditorCadastro> editores()
{
    // The constructor finds two of these tabs again by caption through formDaAba, so ven and fin
    // must stay equal to the texts used there.
    const char* nf = "Nota Fsical";
    const char* ret = "Retenções";
    const char* ven = "Configuração de Vendas";
    const char* fin = "Financeiro";
    QList<EditorCadastro> l = {
        ed(nf, "Permite faturar sem SALDO DO ESTOQUE", "f_sem_saldo", Tipo::Lista, naoSim),
        ed(nf, "Dados do  Motorista no texto legal", "F_MOTORISTA", Tipo::Lista, naoSim),
        ed(nf, "Versão leiaute NFe", "VERSAO_NFE", Tipo::Lista,
           {QStringLiteral("1.10"), QStringLiteral("2.00"), QStringLiteral("3.00")}),
        ed(nf, "Informar o valor unitário sem desconto", "FLAG_UNIT_SEM_DESC", Tipo::Caixa),
        ed(ret, "Retenção do I.S.S.", "RETENCAO_ISS", Tipo::Lista,
           {QStringLiteral("Dentro do município"), QStringLiteral("Fora do município"),
            QStringLiteral("Todos os municípios"), QStringLiteral("Sem retenção")}),
        ed(ret, "Alíquota para cobrança do I.S.S. (%)", "ALIQ_ISS"),
        ed(ret, "Retenção do P.I.S. (%)", "PERC_PIS_RET"),
        ed(ret, "Retenção do C.O.F.I.N.S. (%)", "PERC_COFINS_RET"),
        ed(ret, "Retenção da C.S.L.L. (%)", "PERC_CSLL_RET"),
        ed(ret, "Retenção do I.N.S.S. (%)", "PERC_INSS_RET"),
        ed(ret, "Valor mínimo para cálculo das retenções", "VALOR_MIN_RET"),
        ed(ret, "Regra para desconto das retenções", "DESCONTO_RETENCOES", Tipo::Lista,
           {QStringLiteral("Valor total NF"), QStringLiteral("Valor duplicatas")}),
        ed(ven, "Utiliza tabela de preços?", "FLAG_TABPRECOS", Tipo::Lista, simNao),
        ed(ven, "Permite faturar de pedidos não emitidos?", "FLAG_FAT_SEM_EMI", Tipo::Lista, simNao),
        ed(ven, "Núm. casas para arredondamento valor unitário", "CASAS_ARREDONDA"),
        ed(ven, "Utilização da tabela de preço obrigatória", "OBRIGA_TABPRECO", Tipo::Lista, simNao),
        ed(ven, "Permite venda  sem pedido?", "F_SEM_PED", Tipo::Lista, simNao),
        ed(ven, "Considerar pedidos de venda já liberados para cálculo do limite de crédito disponível?",
           "LIM_CRE_PDV_LIB", Tipo::Lista, simNao),
        ed(ven, "Permitir produtos repetidos nos itens?", "prod_repitido", Tipo::Lista, simNao),
        ed(ven, "Critério para cálculo dos descontos", "FLAG_CALC_DESCONTOS", Tipo::Lista,
           {QStringLiteral("Valor mercadoria"), QStringLiteral("Valor unitário")}),
        ed(fin, "Permite faturamento p/ clientes com doctos receber em atraso?", "FLAG_ATRASO", Tipo::Lista,
           simNao),
        ed(fin, "Perc. IRRF", "perc_irrf"),
        ed(fin, "Valor Mínimo", "valor_min_irrf"),
        ed(fin, "Forma de pagamento", "cod_pag_cred_icms"),
        ed(fin, "", "desc_pag_cred_icms"),
        ed(fin, "Documentos a receber vencidos deverão constar no saldo devedor em atraso", "SDEV_CRED_ICMS",
           Tipo::Caixa),
    };
    // Zero-based positions in the list above: 14 is CASAS_ARREDONDA, 21 perc_irrf, 22
    // valor_min_irrf and 23 cod_pag_cred_icms. An entry inserted before them shifts the limits to
    // other fields unless these indexes move too.
    l[14].tamanhoMaximo = 1;
    l[21].tamanhoMaximo = 6;
    l[22].tamanhoMaximo = 6;
    l[23].tamanhoMaximo = 4;
    return l;
}

} // namespace

TFrm_Sis_Parametros::TFrm_Sis_Parametros(DataSet* parametros, QWidget* parent)
    : CadastroDialogo(parametros, QStringLiteral("Parametros"), editores(), parent)
{
    setObjectName(QStringLiteral("TFrm_Sis_Parametros"));
    paginas()->setObjectName(QStringLiteral("PageControl1"));
    // The name comes from the code's lookup or search, so it is not typed. The cast relies on this
    // field being a text editor.
    static_cast<QLineEdit*>(editor(QStringLiteral("desc_pag_cred_icms")))->setReadOnly(true);

    auto* logo = new QHBoxLayout;
    Edt_Logo = new QLineEdit(this);
    Edt_Logo->setObjectName(QStringLiteral("Edt_Logo"));
    Edt_Logo->setMaxLength(100);
    Btn_Logo = new QPushButton(QStringLiteral("..."), this);
    logo->addWidget(Edt_Logo);
    logo->addWidget(Btn_Logo);
    formDaAba(QStringLiteral("Configuração de Vendas"))->addRow(QStringLiteral("Logotipo"), logo);

    auto* banco = new QHBoxLayout;
    auto caixa = [this, banco](const char* nome, bool soLeitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(soLeitura);
        banco->addWidget(e);
        return e;
    };
    Edt_Banco = caixa("Edt_Banco", false);
    Edt_Banco->setMaxLength(4);
    Edt_Banco_Nome = caixa("Edt_Banco_Nome", true);
    Edt_Banco_Agencia = caixa("Edt_Banco_Agencia", true);
    Edt_Banco_Numero = caixa("Edt_Banco_Numero", true);
    formDaAba(QStringLiteral("Financeiro"))->addRow(QStringLiteral("Banco"), banco);

    Btn_Pesquisar = addBotao(QStringLiteral("Pesquisar"), QStringLiteral("Btn_Pesquisar"));
    connect(Btn_Pesquisar, &QPushButton::clicked, this, [this] { Btn_PesquisarClick(); });
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
            [this] { Btn_PesquisarClick(); });
    connect(Btn_Logo, &QPushButton::clicked, this, [this] { Btn_LogoClick(); });
    AoSair(editor(QStringLiteral("cod_pag_cred_icms")), [this] { cod_pag_cred_icmsExit(); });
    AoSair(Edt_Banco, [this] { Edt_BancoExit(); });

    salvar = [this] { GravarParametros(); };
    // Loading comes last because FormShow fills Edt_Logo, which must exist by then.
    FormShow();
}

// Closing and reopening reads the stored record again. Both branches leave ds_ ready for changes;
// an empty table gets a new record with id 1, which is posted on saving.
void TFrm_Sis_Parametros::FormShow()
{
    ds_->close();
    ds_->open();
    if (ds_->isEmpty()) {
        ds_->append();
        ds_->setValue(QStringLiteral("id"), 1);
    } else {
        ds_->edit();
    }
    // The box is written back on "Salvar": it must start with the stored logo, or a save that
    // never touched it would blank it.
    Edt_Logo->setText(ds_->field(QStringLiteral("logotipo")).asString());
    paginas()->setCurrentIndex(3);
}

// A blank code or an invalid lookup result leaves the name unchanged. Text that is not a number is
// looked up as 0, which is what toInt returns for it.
void TFrm_Sis_Parametros::cod_pag_cred_icmsExit()
{
    auto* e = static_cast<QLineEdit*>(editor(QStringLiteral("cod_pag_cred_icms")));
    if (e->text().trimmed().isEmpty())
        return;
    const QVariant nome = TDMManutencaoConfiguracao::NomeDocumento(e->text().trimmed().toInt());
    if (nome.isValid() && ds_->editing())
        ds_->setValue(QStringLiteral("desc_pag_cred_icms"), nome);
}

void TFrm_Sis_Parametros::Edt_BancoExit()
{
    if (Edt_Banco->text().trimmed().isEmpty())
        return;
    // A non-empty list must hold at least three entries, since they are indexed without a check.
    // The name is entry 0 here; in the search results the id takes that place, so PesquisarBanco
    // starts at 1.
    const QStringList conta = TDMManutencaoConfiguracao::DadosConta(Edt_Banco->text().trimmed().toInt());
    if (conta.isEmpty())
        return;
    Edt_Banco_Nome->setText(conta[0]);
    Edt_Banco_Agencia->setText(conta[1]);
    Edt_Banco_Numero->setText(conta[2]);
}

// The box holding the focus decides which search opens; with the focus elsewhere nothing happens.
void TFrm_Sis_Parametros::Btn_PesquisarClick()
{
    if (Edt_Banco->hasFocus())
        PesquisarBanco();
    else if (editor(QStringLiteral("cod_pag_cred_icms"))->hasFocus())
        PesquisarDocumento();
}

// The window is a child of this form, yet unique_ptr may delete it: a QObject detaches from its
// parent when destroyed. The results must be copied before p goes out of scope.
void TFrm_Sis_Parametros::PesquisarBanco()
{
    std::unique_ptr<TPesquisaPadrao> p(CriarPesquisaBanco(this));
    zel::ui::Exibir(p.get());
    if (!p->retorno.isEmpty()) {
        Edt_Banco->setText(p->retorno);
        Edt_Banco_Nome->setText(p->resultados.value(1));
        Edt_Banco_Agencia->setText(p->resultados.value(2));
        Edt_Banco_Numero->setText(p->resultados.value(3));
    }
}

void TFrm_Sis_Parametros::PesquisarDocumento()
{
    std::unique_ptr<TPesquisaPadrao> p(CriarPesquisaDocumentos(this));
    zel::ui::Exibir(p.get());
    // Code and name are set together, so the pair matches without waiting for
    // cod_pag_cred_icmsExit.
    if (!p->retorno.isEmpty() && ds_->editing()) {
        ds_->setValue(QStringLiteral("cod_pag_cred_icms"), p->retorno);
        ds_->setValue(QStringLiteral("desc_pag_cred_icms"), p->desc_retorno);
    }
}

// A cancelled file dialog gives an empty path, and the current logo is kept.
void TFrm_Sis_Parametros::Btn_LogoClick()
{
    const QString f = zel::ui::AbrirArquivo(this, QStringLiteral("Selecione o Logo"),
                                            QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"));
    if (!f.isEmpty())
        Edt_Logo->setText(f);
}

void TFrm_Sis_Parametros::GravarParametros()
{
    // Boxes are flushed first, since one may hold typed text that is not in the dataset yet. All
    // are tried even after a refusal, because updateRecord comes before &&.
    bool aceitos = true;
    for (QLineEdit* e : findChildren<zel::ui::DBEdit*>())
        aceitos = static_cast<zel::ui::DBEdit*>(e)->updateRecord() && aceitos;
    // A refused date or number was already reported: the save stops there.
    if (!aceitos)
        throw zel::ui::SilentAbort();
    // An earlier save may have ended the edit state, which the logo assignment and the post below
    // need.
    if (!ds_->editing())
        ds_->edit();
    ds_->setValue(QStringLiteral("logotipo"), Edt_Logo->text());
    zel::db::runUnit(ds_->connection(), [this] { ds_->post(); });
    // An exception from the post skips this call, so it runs once the new values are stored.
    Sistema_Global().getDadosParametrosBanco();
}
