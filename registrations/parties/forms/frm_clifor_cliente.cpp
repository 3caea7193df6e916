/*
 * Edits one customer, the current row of CDS_Clientes, which must already be in insert or edit
 * when the dialog is shown. The constructor builds the pages and binds their boxes to the row's
 * fields; FormShow then sets up what is not bound, such as the code, the inactive box and the
 * labels. The kind of person decides the labels and the document mask, and changing it discards
 * the number typed. Saving writes the boxes to the row, validates, stores the row and closes. quem
 * and the remembered kind, id and proposed code carry state between these steps.
 */
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_clifor_lista.h"

#include "app/company/forms/db_lookup_combo.h"
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/participante.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

using zel::db::DataSet;
using zel::ui::Dialogs;

namespace {
const QStringList kSimNao = {QStringLiteral("Sim"), QStringLiteral("Não")};
// The 3 matches the address blocks built in the constructor; change both together.
const QStringList kEnderecos = participantes::EnderecosSelecionaveis(3);
}

TFrm_ClieFor_Update_Cliente::TFrm_ClieFor_Update_Cliente(QWidget* parent)
    : TFrm_ClieFor_Dialogo(DM_Participantes().CDS_Clientes, QStringLiteral("Cadastro de Clientes"), parent)
{
    setObjectName(QStringLiteral("Frm_ClieFor_Update_Cliente"));
    auto& dm = DM_Participantes();
    auto* g = novaPagina(QStringLiteral("Informações Gerais"));
    // Not bound to the id field: FormShow fills it and Btn_SalvarClick reads it back for a new
    // row.
    Edt_Codigo = new QLineEdit(this);
    Edt_Codigo->setObjectName(QStringLiteral("Edt_Codigo"));
    g->addRow(QStringLiteral("Código"), Edt_Codigo);
    CB_Pessoa = lista(g, QStringLiteral("Pessoa"), QStringLiteral("tipo_pessoa"), QStringLiteral("CB_Pessoa"),
                      {QStringLiteral("Física"), QStringLiteral("Jurídica")});
    // The label is kept because its text depends on the kind of person; the captions given here
    // are those of "Física" until the row is known.
    DBEdit_CNPJ_CPF = edit(g, QStringLiteral("Digite o CPF"), QStringLiteral("cnpj_cpf"), QStringLiteral("DBEdit_CNPJ_CPF"),
                           &Lbl_CNPJ_CPF);
    Btn_Consultar = new QPushButton(QStringLiteral("Consultar"), this);
    Btn_Consultar->setObjectName(QStringLiteral("Btn_Consultar"));
    g->addRow(QString(), Btn_Consultar);
    // The number counts the rows just added, here code, kind, document and button; a field added
    // to such a group needs its count changed too.
    zel::ui::JuntarLinhas(g, 4);
    DBEdit_Nascimento = edit(g, QStringLiteral("Nascimento"), QStringLiteral("data_nasc"),
                             QStringLiteral("DBEdit_Nascimento"), &Lbl_Nascimento);
    DBEdit_Nome = edit(g, QStringLiteral("Nome"), QStringLiteral("nome"), QStringLiteral("DBEdit_Nome"), &Lbl_Nome);
    zel::ui::JuntarLinhas(g, 2);
    auto* desde = edit(g, QStringLiteral("Cliente desde"), QStringLiteral("desde"), QStringLiteral("DBEdit_Desde"));
    DBEdit_Empresa = edit(g, QStringLiteral("Empresa"), QStringLiteral("empresa"), QStringLiteral("DBEdit_Empresa"), &Lbl_Empresa);
    zel::ui::JuntarLinhas(g, 2);
    DBEdit_RG = edit(g, QStringLiteral("RG"), QStringLiteral("rg_inscestadual"), QStringLiteral("DBEdit_RG"), &Lbl_RG);
    lista(g, QStringLiteral("Consumidor final"), QStringLiteral("consumidor_final"), QStringLiteral("CB_Consumidor"), kSimNao);
    lista(g, QStringLiteral("Optante do Simples Nacional"), QStringLiteral("simples_nacional"), QStringLiteral("CB_Simples"), kSimNao);
    zel::ui::JuntarLinhas(g, 3);
    edit(g, QStringLiteral("SUFRAMA"), QStringLiteral("suframa"), QStringLiteral("DBEdit_Suframa"));
    lookup(g, QStringLiteral("Categoria"), QStringLiteral("id_categoria"), QStringLiteral("DBLCB_Categoria"),
           dm.CDS_Categorias, QStringLiteral("id"), QStringLiteral("categoria"));
    lookup(g, QStringLiteral("Classificação"), QStringLiteral("id_classificacao"), QStringLiteral("DBLCB_Classificacao"),
           dm.CDS_Classificacoes, QStringLiteral("id"), QStringLiteral("classificacao"));
    zel::ui::JuntarLinhas(g, 3);
    edit(g, QStringLiteral("Código e Descrição da Atividade Econômica Principal (CNAE)"), QStringLiteral("CNAE"),
         QStringLiteral("DBEdit_CNAE"));
    DBEdit_IdEstrangeiro = edit(g, QStringLiteral("Id. Estrangeiro"), QStringLiteral("PRT_ID_ESTRANGEIRO"),
                                QStringLiteral("DBEdit_IdEstrangeiro"));
    edit(g, QStringLiteral("Inscrição Municipal"), QStringLiteral("PRT_IM"), QStringLiteral("DBEdit_IM"));
    zel::ui::JuntarLinhas(g, 2);
    // The second list gives the stored value for each text in the same order, so the third entry
    // stores "9" and not its position.
    CB_IndicadorIE = lista(
        g, QStringLiteral("Indicador da IE"), QStringLiteral("PRT_INDICADO_IE"), QStringLiteral("CB_IndicadorIE"),
        {QStringLiteral("1 - Contribuinte ICMS (informar a IE do destinatário)"),
         QStringLiteral("2 - Contribuinte isento de Inscrição no cadastro de Contribuintes do ICMS"),
         QStringLiteral("9 - Não Contribuinte, que pode ou não possuir Inscrição Estadual no Cadastro de Contribuintes do ICMS")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")});
    edit(g, QStringLiteral("DDD"), QStringLiteral("ddd1"), QStringLiteral("DBEdit_DDD1"));
    edit(g, QStringLiteral("Telefone 1"), QStringLiteral("telefone1"), QStringLiteral("DBEdit_Telefone1"));
    edit(g, QStringLiteral("DDD"), QStringLiteral("ddd2"), QStringLiteral("DBEdit_DDD2"));
    edit(g, QStringLiteral("Telefone 2"), QStringLiteral("telefone2"), QStringLiteral("DBEdit_Telefone2"));
    edit(g, QStringLiteral("DDD"), QStringLiteral("ddd3"), QStringLiteral("DBEdit_DDD3"));
    edit(g, QStringLiteral("Celular"), QStringLiteral("celular"), QStringLiteral("DBEdit_Celular"));
    zel::ui::JuntarLinhas(g, 6);
    edit(g, QStringLiteral("E-mail"), QStringLiteral("email1"), QStringLiteral("DBEdit_Email1"));
    edit(g, QStringLiteral("Site"), QStringLiteral("site"), QStringLiteral("DBEdit_Site"));
    zel::ui::JuntarLinhas(g, 2);
    edit(g, QStringLiteral("E-mail Fiscal"), QStringLiteral("email_fiscal"), QStringLiteral("DBEdit_EmailFiscal"));
    edit(g, QStringLiteral("E-mail Financeiro"), QStringLiteral("email_financeiro"), QStringLiteral("DBEdit_EmailFinanceiro"));
    edit(g, QStringLiteral("E-mail Comercial"), QStringLiteral("email_comercial"), QStringLiteral("DBEdit_EmailComercial"));
    zel::ui::JuntarLinhas(g, 3);
    memo(g, QStringLiteral("Observações"), QStringLiteral("obs"), QStringLiteral("DBMemo_Obs"), 250);

    auto* e = novaPagina(QStringLiteral("Endereço"));
    // Each address block has city and country datasets of its own, so the choices loaded for one
    // block do not disturb the others.
    DataSet* cidades[] = {dm.CDS_Cidade1, dm.CDS_Cidade2, dm.CDS_Cidade3};
    DataSet* paises[] = {dm.CDS_Pais, dm.CDS_Pais2, dm.CDS_Pais3};
    // The postal code fields do not follow one naming pattern (cep1, cep_2, cep3), so they are
    // listed instead of being built from n.
    const QStringList ceps = {QStringLiteral("cep1"), QStringLiteral("cep_2"), QStringLiteral("cep3")};
    for (int n = 1; n <= 3; ++n) {
        e->addRow(new QLabel(QStringLiteral("Endereço %1").arg(n), this));
        memo(e, QStringLiteral("Endereço"), QStringLiteral("endereco%1").arg(n), QStringLiteral("DBMemo_Endereco%1").arg(n), 200);
        edit(e, QStringLiteral("Número"), QStringLiteral("numero%1").arg(n), QStringLiteral("DBEdit_Numero%1").arg(n));
        edit(e, QStringLiteral("Compl."), QStringLiteral("complemento%1").arg(n), QStringLiteral("DBEdit_Complemento%1").arg(n));
        edit(e, QStringLiteral("Bairro"), QStringLiteral("bairro%1").arg(n), QStringLiteral("DBEdit_Bairro%1").arg(n));
        auto* cep = edit(e, QStringLiteral("CEP"), ceps[n - 1], QStringLiteral("DBEdit_CEP%1").arg(n));
        zel::ui::JuntarLinhas(e, 4);
        mascara(cep, [] { return QStringLiteral("99999-999"); });
        blocoEndereco(e, n, QStringLiteral("id_cidade%1").arg(n), QStringLiteral("id_pais%1").arg(n), cidades[n - 1],
                      paises[n - 1]);
        // The first block alone gets a read-only box for the city name found by the CNPJ lookup;
        // it stays hidden until aposConsultaCNPJ shows it.
        if (n == 1) {
            Edt_CidadeConsulta = new QLineEdit(this);
            Edt_CidadeConsulta->setObjectName(QStringLiteral("Edt_CidadeConsulta"));
            Edt_CidadeConsulta->setReadOnly(true);
            Edt_CidadeConsulta->setVisible(false);
            e->addRow(QString(), Edt_CidadeConsulta);
        }
    }
    lista(e, QStringLiteral("End. Entrega"), QStringLiteral("end_correio"), QStringLiteral("CB_EndCorreio"), kEnderecos);
    lista(e, QStringLiteral("End. Cobrança"), QStringLiteral("end_cobranca"), QStringLiteral("CB_EndCobranca"), kEnderecos);
    lista(e, QStringLiteral("End. NF-e"), QStringLiteral("end_nfe"), QStringLiteral("CB_EndNFe"), kEnderecos);
    zel::ui::JuntarLinhas(e, 3);

    auto* b = novaPagina(QStringLiteral("Informações Bancarias"));
    lookup(b, QStringLiteral("Banco"), QStringLiteral("id_banco"), QStringLiteral("DBLCB_Banco"), dm.CDS_Banco,
           QStringLiteral("id"), QStringLiteral("banco"));
    lookup(b, QStringLiteral("Tipo Conta"), QStringLiteral("id_tipo_conta"), QStringLiteral("DBLCB_TipoConta"),
           dm.CDS_TiposContas, QStringLiteral("id"), QStringLiteral("conta"));
    zel::ui::JuntarLinhas(b, 2);
    edit(b, QStringLiteral("Agência"), QStringLiteral("agencia"), QStringLiteral("DBEdit_Agencia"));
    edit(b, QStringLiteral("Nu. Conta"), QStringLiteral("n_conta"), QStringLiteral("DBEdit_Conta"));
    zel::ui::JuntarLinhas(b, 2);
    memo(b, QStringLiteral("Obeservações"), QStringLiteral("obs_banco"), QStringLiteral("DBMemo_ObsBanco"), 250);
    b->addRow(new QLabel(QStringLiteral("Limite de crédito"), this));
    edit(b, QStringLiteral("Valor"), QStringLiteral("vlr_credito"), QStringLiteral("DBEdit_ValorCredito"));
    auto* dataCredito = edit(b, QStringLiteral("Data do crédito"), QStringLiteral("data_credito"),
                             QStringLiteral("DBEdit_DataCredito"));
    zel::ui::JuntarLinhas(b, 2);
    // Disabled because the user does not type it: DBEdit_DataCreditoExit fills in the login.
    edit(b, QStringLiteral("Responsável"), QStringLiteral("resp_credito"), QStringLiteral("DBEdit_Responsavel"))->setEnabled(false);
    auto* analise = new zel::ui::DBCheckBox(QStringLiteral("Liberar cliente da ANÁLISE DE CRÉDITO (Pedido de venda)"), this);
    analise->setObjectName(QStringLiteral("DBCheckBox_AnaliseCredito"));
    analise->bind(ds_, QStringLiteral("flag_analise_cred"), QStringLiteral("Sim"), QStringLiteral("Não"));
    analise->setEnabled(false);
    b->addRow(analise);

    CB_Inativo = new QCheckBox(QStringLiteral("Cliente Inativo"), panel_buttons);
    CB_Inativo->setObjectName(QStringLiteral("CB_Inativo"));
    panel_buttons->layout()->addWidget(CB_Inativo);

    // The mask is passed as a function since it depends on the kind of person chosen at the time.
    mascara(DBEdit_CNPJ_CPF, [this] { return mascaraDocumento(); });
    mascara(DBEdit_Nascimento, [] { return QStringLiteral("99/99/9999"); });
    DBEdit_CNPJ_CPF->installEventFilter(this);
    CB_Pessoa->installEventFilter(this);
    // These two boxes are recognised in eventFilter through desde_ and dataCredito_, which are set
    // at the end of the constructor; events of the document and kind boxes go on to the base
    // class.
    desde->installEventFilter(this);
    dataCredito->installEventFilter(this);
    // activated comes from a choice by the user, so filling the list from the row does not count
    // as a change of kind.
    connect(CB_Pessoa, qOverload<int>(&QComboBox::activated), this, [this] { Protegido([&] { CB_PessoaChange(); }); });
    connect(Btn_Consultar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ConsultarClick(); }); });
    // clicked is not emitted by setChecked, so FormShow can set the box without writing situacao.
    connect(CB_Inativo, &QCheckBox::clicked, this, [this] { Protegido([&] { CB_InativoClick(); }); });
    // Page 1 is the address page. If the first address has text, the cursor goes to the second;
    // the looked-up city name stays visible for new customers and is hidden for existing ones.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1)
            return;
        if (!textoEditor(QStringLiteral("endereco1")).isEmpty())
            editor(QStringLiteral("endereco2"))->setFocus();
        if (quem != QLatin1String("novo"))
            Edt_CidadeConsulta->setVisible(false);
    });
    desde_ = desde;
    dataCredito_ = dataCredito;
}

// Reacts to the focus change and still passes the event on, so the box and the base class handle
// it as usual.
bool TFrm_ClieFor_Update_Cliente::eventFilter(QObject* o, QEvent* e)
{
    if (o == desde_ && e->type() == QEvent::FocusIn)
        Protegido([&] { DBEdit_DesdeEnter(); });
    else if (o == dataCredito_ && e->type() == QEvent::FocusOut)
        Protegido([&] { DBEdit_DataCreditoExit(); });
    return TFrm_ClieFor_Dialogo::eventFilter(o, e);
}

// Index 0 is "Física"; any other index, also -1 with nothing chosen, passes true.
QString TFrm_ClieFor_Update_Cliente::mascaraDocumento() const
{
    return participantes::MascaraDocumento(CB_Pessoa->currentIndex() != 0);
}

void TFrm_ClieFor_Update_Cliente::showEvent(QShowEvent* e)
{
    TFrm_ClieFor_Dialogo::showEvent(e);
    FormShow();
}

// Fills an empty kind with "Física" before labelling, which writes to the row; that is why
// FormShow checks for editing first.
void TFrm_ClieFor_Update_Cliente::RelabelShow()
{
    QString tipo = ds_->field(QStringLiteral("tipo_pessoa")).asString();
    if (tipo.isEmpty()) {
        ds_->field(QStringLiteral("tipo_pessoa")).setValue(QStringLiteral("Física"));
        tipo = QStringLiteral("Física");
    }
    Rotular(tipo == QStringLiteral("Física"), QStringLiteral("RG"));
}

// Prepares the dialog for the current row and does nothing unless that row is being inserted or
// edited. The order matters: the kind must be final before the labels are set for the last time
// and before it is remembered.
void TFrm_ClieFor_Update_Cliente::FormShow()
{
    if (!ds_->active() || !ds_->editing())
        return;
    const bool novo = ds_->state() == DataSet::State::Insert;
    quem = novo ? QStringLiteral("novo") : QStringLiteral("editar");
    // An existing row without a registration type is marked as a customer; a type already stored
    // is kept.
    if (!novo && ds_->field(QStringLiteral("tipo_cadastro")).asString().isEmpty())
        ds_->field(QStringLiteral("tipo_cadastro")).setValue(QStringLiteral("cliente"));
    RelabelShow();
    prepararEnderecos();
    PageControl->setCurrentIndex(0);
    Edt_Codigo->setText(novo ? QString::number(participantes::IdPropostoParticipante())
                             : ds_->field(QStringLiteral("id")).asString());
    // Kept so that Btn_SalvarClick can tell a code typed by the user from the one proposed here.
    codigoProposto_ = Edt_Codigo->text();
    CB_Inativo->setChecked(ds_->field(QStringLiteral("situacao")).asString() == QLatin1String("Inativo"));
    // A new row ends as "Jurídica": the first RelabelShow turns an empty kind into "Física", this
    // line replaces it, and the second call brings the labels into line.
    if (novo)
        ds_->field(QStringLiteral("tipo_pessoa")).setValue(QStringLiteral("Jurídica"));
    RelabelShow();
    // Taken after the kind is final. Remembered earlier, a new row would hold "Física" against
    // "Jurídica" in the field, and CB_PessoaExit would clear the document without any choice by
    // the user.
    lembrarPessoa();
    Edt_CidadeConsulta->setVisible(false);
}

// Records the kind together with the row's id, so that CB_PessoaExit can tell a changed kind from
// a changed row.
void TFrm_ClieFor_Update_Cliente::lembrarPessoa()
{
    pessoaLembrada_ = ds_->field(QStringLiteral("tipo_pessoa")).asString();
    registroLembrado_ = ds_->field(QStringLiteral("id")).value();
}

// Clears document and birth date once the kind has really changed. A row opened as "Jurídica" and
// set to "Física" loses both on leaving the list; leaving it again finds "Física" remembered and
// keeps the number typed since.
void TFrm_ClieFor_Update_Cliente::CB_PessoaExit()
{
    if (!ds_->editing())
        return;
    // Another row came under the dialog (the document check switched to it): its kind is its own.
    if (ds_->field(QStringLiteral("id")).value() != registroLembrado_) {
        lembrarPessoa();
        return;
    }
    // Only a new kind makes the number be typed again under the new mask; passing through the
    // list keeps what the row has.
    if (ds_->field(QStringLiteral("tipo_pessoa")).asString() == pessoaLembrada_)
        return;
    // Remember the new kind along with the clearing, or the next exit would wipe the number just
    // typed.
    lembrarPessoa();
    ds_->field(QStringLiteral("cnpj_cpf")).clear();
    ds_->field(QStringLiteral("data_nasc")).clear();
    // The boxes are emptied as well as the fields, since old text left in a box could be written
    // back to the row on saving.
    DBEdit_CNPJ_CPF->clear();
    DBEdit_Nascimento->clear();
}

// If the document belongs to a supplier, that party's row takes the place of the one being typed.
// FormShow does not run again, so the mode and the address lists are renewed here; the kind is
// left to CB_PessoaExit, which notices the different id.
void TFrm_ClieFor_Update_Cliente::DBEdit_CNPJ_CPFExit()
{
    if (!AssumirCadastroDoOutroTipo(QStringLiteral("fornecedor"), TipoListaParticipante::Cliente,
                                    QStringLiteral("Já existe um fornecedor cadastrado com este CNPJ. Favor salvar "
                                                   "para que ele seja um cliente também.")))
        return;
    quem = QStringLiteral("editar");
    prepararEnderecos();
}

// True when the three required boxes are filled and the document is neither invalid nor a
// duplicate. The user is warned along the way, so the caller just stops on false.
bool TFrm_ClieFor_Update_Cliente::Validar()
{
    // Only the last missing box is named, so its name stands alone in the brackets.
    QString parte;
    if (textoEditor(QStringLiteral("nome")).isEmpty())
        parte = QStringLiteral("Nome");
    if (textoEditor(QStringLiteral("cnpj_cpf")).trimmed().isEmpty())
        parte = QStringLiteral("CNPJ/CPF");
    if (CB_IndicadorIE->currentIndex() < 0)
        parte = QStringLiteral("Indicador I.E.");
    if (!parte.isEmpty())
        zel::ui::AvisarCamposObrigatorios(parte);
    QString doc = textoEditor(QStringLiteral("cnpj_cpf"));
    // Validity is judged once nothing is missing, and an invalid document ends here without the
    // duplicate search.
    if (parte.isEmpty() && AvisarDocumentoInvalido(doc))
        return false;
    // Punctuated before the search for duplicates, which then compares the formatted number; with
    // a box missing the text goes in as typed.
    if (parte.isEmpty())
        doc = PontuarDocumento(doc);
    // Runs even when a box is missing, so one attempt can show both the missing box and the
    // duplicate.
    const bool duplicado = !doc.isEmpty() && AvisarDocumentoDuplicado(doc);
    return parte.isEmpty() && !duplicado;
}

void TFrm_ClieFor_Update_Cliente::Btn_SalvarClick()
{
    // Text still in the boxes must reach the row before it is checked and stored.
    gravarEditores();
    if (!Validar())
        return;
    // The code proposed on opening is only a preview; a code the user typed over it is kept. An
    // existing row (also one switched to by the document check) keeps its own id.
    const bool novo = ds_->state() == DataSet::State::Insert;
    // -1 stands for no typed code, as for any row that is not being inserted.
    const int digitado = novo ? participantes::CodigoDigitado(Edt_Codigo->text(), codigoProposto_) : -1;
    // The function passed in shows the id it is given in the code box.
    participantes::SalvarParticipante(*ds_, digitado, false,
                                      [this](int id) { Edt_Codigo->setText(QString::number(id)); });
    // Reached when the save returns; an exception from it skips this line and leaves the dialog
    // open.
    fechar();
}

void TFrm_ClieFor_Update_Cliente::Btn_ConsultarClick() { PreencherDaReceita(true); }

// Takes over the place found by the CNPJ lookup. A new row gets the city id, with the name shown
// in the read-only box; an existing row keeps its city. The state of the first block is set in
// both cases.
void TFrm_ClieFor_Update_Cliente::aposConsultaCNPJ(int idEstado, int idCidade, const QString& nomeCidade)
{
    if (ds_->state() == DataSet::State::Insert) {
        ds_->field(QStringLiteral("id_cidade1")).setValue(idCidade);
        Edt_CidadeConsulta->setText(nomeCidade);
        Edt_CidadeConsulta->setVisible(true);
    } else {
        Edt_CidadeConsulta->setVisible(false);
    }
    // The state is chosen by its name; an id that is not in CDS_Estados gives an empty text.
    enderecos[0].estado->setCurrentText(DM_Participantes().NomeEstado(idEstado));
}

// The check box is not bound to the row, so this click is what carries it into situacao, opening
// the row for editing if needed.
void TFrm_ClieFor_Update_Cliente::CB_InativoClick()
{
    if (!ds_->editing())
        ds_->edit();
    ds_->field(QStringLiteral("situacao")).setValue(CB_Inativo->isChecked() ? QStringLiteral("Inativo") : QStringLiteral("Ativo"));
}

// Each time the box of a new row is entered, today's date replaces its content; an existing row
// keeps its date.
void TFrm_ClieFor_Update_Cliente::DBEdit_DesdeEnter()
{
    if (ds_->state() == DataSet::State::Insert)
        ds_->field(QStringLiteral("desde")).setValue(QDate::currentDate());
}

// Records who handled the credit: leaving the date box stores the current login, whether or not
// the date was changed.
void TFrm_ClieFor_Update_Cliente::DBEdit_DataCreditoExit()
{
    if (!ds_->editing())
        ds_->edit();
    ds_->field(QStringLiteral("resp_credito")).setValue(Sistema_Global().permissoes->F_Login);
}

// ---------------------------------------------------------------------------------------------

zel::ui::CadastroLista* CriarListaClientes(QWidget* parent)
{
    // Customers use the shared party list; the type passed here is what makes it theirs.
    return CriarListaCliFor(TipoListaParticipante::Cliente, parent);
}
