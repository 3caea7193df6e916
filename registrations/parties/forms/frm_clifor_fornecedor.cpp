/*
 * Builds the supplier and seller dialogs and the paged list frames that open the registration
 * dialogs. A list factory passes its columns, its dialog creator and its party kind to
 * CriarListaParticipantes, which ties the frame to the dataset of that kind in DM_Participantes.
 * The dialogs edit the current row of that same dataset, so list and dialog share it without
 * copying. Showing a dialog runs FormShow, which completes the row and its address blocks; saving
 * writes the boxes to the row, validates, stores the party and closes, in that order.
 */
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "registrations/lista_paginada.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_lista.h"

#include "app/company/forms/db_lookup_combo.h"
#include "app/db/dm_bd.h"
#include "app/util_datas.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/participante.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <stdexcept>

using zel::db::DataSet;
using zel::ui::Dialogs;

namespace {

// The order counts: the document masks compare the list's index, where 0 is a person and 1 a
// company, while FormShow and the shared dialog code compare these exact texts.
const QStringList kPessoas = {QStringLiteral("Física"), QStringLiteral("Jurídica")};

} // namespace

// Common factory of the participant lists. The callbacks capture tipo by value, so each frame
// keeps working on its own kind of party while all of them go through the one data module.
zel::ui::CadastroLista* CriarListaParticipantes(TipoListaParticipante tipo, const QString& titulo,
                                               const QList<zel::ui::GridColumn>& colunas,
                                               std::function<QDialog*(QWidget*)> dialogo, const QString& tipoCadastro,
                                               QWidget* parent)
{
    auto& dm = DM_Participantes();
    // The refresh callback needs the frame, but the frame is built from the finished
    // configuration. This shared holder is captured empty and filled after construction. Its
    // QPointer becomes null when the frame is destroyed, so a late refresh then does nothing.
    auto lista = std::make_shared<QPointer<zel::ui::CadastroLista>>();
    zel::ui::ConfigLista c;
    c.titulo = titulo;
    c.ds = dm.lista(tipo);
    c.colunas = colunas;
    c.paginada = true;
    c.registrosPorPagina = 50;
    c.excluir = false;
    c.inicializar = [&dm, tipo] {
        // The connection comes first, since opening the catalogues reads from the database.
        DM_Bd().Conecta(true, true);
        dm.AbrirCatalogos(tipo);
    };
    // Page and count receive the same search text and the same kind, which keeps the number of
    // pages in step with the rows shown. Pages hold 50 rows, so 120 matches make three pages, the
    // last with 20.
    c.abrirPagina = [&dm, tipo](const QString& s, int inicio, int qtd) { return dm.AbrirPagina(tipo, s, inicio, qtd); };
    c.contar = [&dm, tipo](const QString& s) { return dm.ContarPagina(tipo, s); };
    c.limiteContagem = listas::kLimiteContagem;
    c.atualizar = [lista] {
        if (*lista)
            (*lista)->CarregarPagina();
    };
    c.fechar = [&dm] { dm.FecharTudo(); };
    c.criarDialogo = std::move(dialogo);
    c.aposNovo = [&dm, tipo, tipoCadastro] {
        // A new row is marked with its kind here, before the dialog shows it. The supplier's
        // FormShow relies on this and fills an empty kind only for existing rows.
        dm.lista(tipo)->field(QStringLiteral("tipo_cadastro")).setValue(tipoCadastro);
    };
    // The concrete class matters: CriarListaCliFor casts the returned frame back to
    // TFrm_ClieFor_Lista.
    auto* l = new TFrm_ClieFor_Lista(c, parent);
    *lista = l;
    return l;
}

// ------------------------------------------------------------------------------ suppliers

TFrm_ClieFor_Update_Fornecedor::TFrm_ClieFor_Update_Fornecedor(QWidget* parent)
    : TFrm_ClieFor_Dialogo(DM_Participantes().CDS_Fornecedores, QStringLiteral("Cadastro de Fornecedores"), parent)
{
    // The base class already has the supplier dataset, so each builder call below needs just a
    // field name. The labels that depend on the person kind are kept through the last argument of
    // edit, for Rotular to change later.
    setObjectName(QStringLiteral("Frm_ClieFor_Update_Fornecedor"));
    auto& dm = DM_Participantes();
    auto* g = novaPagina(QStringLiteral("Informações Gerais"));
    CB_Pessoa = lista(g, QStringLiteral("Pessoa"), QStringLiteral("tipo_pessoa"), QStringLiteral("CB_Pessoa"), kPessoas);
    DBEdit_CNPJ_CPF = edit(g, QStringLiteral("C.P.F"), QStringLiteral("cnpj_cpf"), QStringLiteral("DBEdit_CNPJ_CPF"), &Lbl_CNPJ_CPF);
    Btn_Consultar = new QPushButton(QStringLiteral("Consultar"), this);
    Btn_Consultar->setObjectName(QStringLiteral("Btn_Consultar"));
    g->addRow(QString(), Btn_Consultar);
    // The 3 counts the rows just added: person, document and the lookup button. A row added to or
    // taken from such a group needs the count changed with it.
    zel::ui::JuntarLinhas(g, 3);
    DBEdit_Nascimento = edit(g, QStringLiteral("Nascimento"), QStringLiteral("data_nasc"), QStringLiteral("DBEdit_Nascimento"),
                             &Lbl_Nascimento);
    DBEdit_Nome = edit(g, QStringLiteral("Nome"), QStringLiteral("nome"), QStringLiteral("DBEdit_Nome"), &Lbl_Nome);
    zel::ui::JuntarLinhas(g, 2);
    DBEdit_Empresa = edit(g, QStringLiteral("Empresa"), QStringLiteral("empresa"), QStringLiteral("DBEdit_Empresa"), &Lbl_Empresa);
    DBEdit_RG = edit(g, QStringLiteral("RG/Insc. Estadual"), QStringLiteral("rg_inscestadual"), QStringLiteral("DBEdit_RG"), &Lbl_RG);
    zel::ui::JuntarLinhas(g, 2);
    lookup(g, QStringLiteral("Categoria"), QStringLiteral("id_categoria"), QStringLiteral("DBLCB_Categoria"), dm.CDS_Categorias,
           QStringLiteral("id"), QStringLiteral("categoria"));
    lookup(g, QStringLiteral("Classificação"), QStringLiteral("id_classificacao"), QStringLiteral("DBLCB_Classificacao"),
           dm.CDS_Classificacoes, QStringLiteral("id"), QStringLiteral("classificacao"));
    zel::ui::JuntarLinhas(g, 2);
    edit(g, QStringLiteral("Telefone 1"), QStringLiteral("telefone1"), QStringLiteral("DBEdit_Telefone1"));
    edit(g, QStringLiteral("Telefone 2"), QStringLiteral("telefone2"), QStringLiteral("DBEdit_Telefone2"));
    edit(g, QStringLiteral("Telefone 3"), QStringLiteral("telefone3"), QStringLiteral("DBEdit_Telefone3"));
    zel::ui::JuntarLinhas(g, 3);
    edit(g, QStringLiteral("Fax"), QStringLiteral("fax"), QStringLiteral("DBEdit_Fax"));
    edit(g, QStringLiteral("Celular"), QStringLiteral("celular"), QStringLiteral("DBEdit_Celular"));
    zel::ui::JuntarLinhas(g, 2);
    edit(g, QStringLiteral("E-mail 1"), QStringLiteral("email1"), QStringLiteral("DBEdit_Email1"));
    edit(g, QStringLiteral("E-mail 2"), QStringLiteral("email2"), QStringLiteral("DBEdit_Email2"));
    edit(g, QStringLiteral("Site"), QStringLiteral("site"), QStringLiteral("DBEdit_Site"));
    zel::ui::JuntarLinhas(g, 3);
    // The memo cuts its text at 250 characters while the user types, so a longer paste does not
    // reach the row.
    memo(g, QStringLiteral("Obeservações"), QStringLiteral("obs"), QStringLiteral("DBMemo_Obs"), 250);
    lista(g, QStringLiteral("OptanteSimples?"), QStringLiteral("simples_nacional"), QStringLiteral("CB_Simples"),
          {QStringLiteral("Não"), QStringLiteral("Sim")});
    lista(g, QStringLiteral("Situação"), QStringLiteral("situacao"), QStringLiteral("CB_Situacao"),
          {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    // A foreign identifier can stand in for the CNPJ or CPF: Validar and PreencherDaReceita both
    // accept an empty document when this box is filled.
    DBEdit_IdEstrangeiro = edit(g, QStringLiteral("Id. Estrangeiro"), QStringLiteral("PRT_ID_ESTRANGEIRO"),
                                QStringLiteral("DBEdit_IdEstrangeiro"));
    edit(g, QStringLiteral("Inscrição Municipal"), QStringLiteral("PRT_IM"), QStringLiteral("DBEdit_IM"));
    // The long texts are for the user and the second list holds what is stored. The two go by
    // position, so the third text is stored as "9", not "3", and both lists must keep the same
    // order.
    CB_IndicadorIE = lista(
        g, QStringLiteral("Indicador da IE"), QStringLiteral("PRT_INDICADO_IE"), QStringLiteral("CB_IndicadorIE"),
        {QStringLiteral("1 - Contribuinte ICMS (informar a IE do destinatário)"),
         QStringLiteral("2 - Contribuinte isento de Inscrição no cadastro de Contribuintes do ICMS"),
         QStringLiteral("9 - Não Contribuinte, que pode ou não possuir Inscrição Estadual no Cadastro de Contribuintes do ICMS")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")});
    edit(g, QStringLiteral("E-mail Fiscal"), QStringLiteral("email_fiscal"), QStringLiteral("DBEdit_EmailFiscal"));
    edit(g, QStringLiteral("E-mail Financeiro"), QStringLiteral("email_financeiro"), QStringLiteral("DBEdit_EmailFinanceiro"));
    edit(g, QStringLiteral("E-mail Comercial"), QStringLiteral("email_comercial"), QStringLiteral("DBEdit_EmailComercial"));
    zel::ui::JuntarLinhas(g, 3);
    edit(g, QStringLiteral("CRC"), QStringLiteral("PRT_CRC"), QStringLiteral("DBEdit_CRC"));
    // The box is hidden but remains in editores_, so gravarEditores handles it on saving like the
    // visible ones.
    edit(g, QStringLiteral("Redução MVA"), QStringLiteral("perc_reducao_mva"), QStringLiteral("DBEdit_ReducaoMVA"))->setVisible(false);

    auto* e = novaPagina(QStringLiteral("Endereço"));
    // Each address has its own city and country datasets. With a shared one, choosing a state in
    // the second address would also replace the cities offered in the first.
    DataSet* cidades[] = {dm.CDS_Cidade1, dm.CDS_Cidade2};
    DataSet* paises[] = {dm.CDS_Pais, dm.CDS_Pais2};
    // The two postcode fields do not follow one naming pattern, so their names are listed here
    // instead of being built from n.
    const QStringList ceps = {QStringLiteral("cep1"), QStringLiteral("cep_2")};
    // n numbers fields and boxes from 1, while the arrays start at 0. For n = 2 the loop uses
    // endereco2, cep_2, id_cidade2 and CDS_Cidade2, and the block becomes enderecos[1].
    for (int n = 1; n <= 2; ++n) {
        memo(e, QStringLiteral("Endereço"), QStringLiteral("endereco%1").arg(n), QStringLiteral("DBMemo_Endereco%1").arg(n), 200);
        edit(e, QStringLiteral("Número"), QStringLiteral("numero%1").arg(n), QStringLiteral("DBEdit_Numero%1").arg(n));
        edit(e, QStringLiteral("Bairro"), QStringLiteral("bairro%1").arg(n), QStringLiteral("DBEdit_Bairro%1").arg(n));
        mascara(edit(e, QStringLiteral("CEP"), ceps[n - 1], QStringLiteral("DBEdit_CEP%1").arg(n)),
                [] { return QStringLiteral("99999-999"); });
        zel::ui::JuntarLinhas(e, 3);
        blocoEndereco(e, n, QStringLiteral("id_cidade%1").arg(n), QStringLiteral("id_pais%1").arg(n), cidades[n - 1], paises[n - 1]);
    }
    const QStringList enderecosItens = participantes::EnderecosSelecionaveis(2);
    lista(e, QStringLiteral("End. Correio"), QStringLiteral("end_correio"), QStringLiteral("CB_EndCorreio"), enderecosItens);
    lista(e, QStringLiteral("End. Cobrança"), QStringLiteral("end_cobranca"), QStringLiteral("CB_EndCobranca"), enderecosItens);
    lista(e, QStringLiteral("End. NF-e"), QStringLiteral("end_nfe"), QStringLiteral("CB_EndNFe"), enderecosItens);
    zel::ui::JuntarLinhas(e, 3);

    auto* b = novaPagina(QStringLiteral("Informações Bancarias"));
    lookup(b, QStringLiteral("Tipo Conta"), QStringLiteral("id_tipo_conta"), QStringLiteral("DBLCB_TipoConta"),
           dm.CDS_TiposContas, QStringLiteral("id"), QStringLiteral("conta"));
    lookup(b, QStringLiteral("Banco"), QStringLiteral("id_banco"), QStringLiteral("DBLCB_Banco"), dm.CDS_Banco,
           QStringLiteral("id"), QStringLiteral("banco"));
    zel::ui::JuntarLinhas(b, 2);
    edit(b, QStringLiteral("Agência"), QStringLiteral("agencia"), QStringLiteral("DBEdit_Agencia"));
    edit(b, QStringLiteral("Nu. Conta"), QStringLiteral("n_conta"), QStringLiteral("DBEdit_Conta"));
    zel::ui::JuntarLinhas(b, 2);
    memo(b, QStringLiteral("Obeservações"), QStringLiteral("obs_banco"), QStringLiteral("DBMemo_ObsBanco"), 250);

    // Read at each keystroke, so a change of person kind takes effect at the next one. With
    // nothing selected the index is -1, which differs from 0 and therefore counts as a company, in
    // line with FormShow's treatment of an empty kind.
    mascara(DBEdit_CNPJ_CPF, [this] { return participantes::MascaraDocumento(CB_Pessoa->currentIndex() != 0); });
    mascara(DBEdit_Nascimento, [] { return QStringLiteral("99/99/9999"); });
    // The filter is what makes the base class call DBEdit_CNPJ_CPFExit when the box loses focus.
    // The person list gets no filter, so leaving it triggers nothing in this dialog.
    DBEdit_CNPJ_CPF->installEventFilter(this);
    // activated comes only from a choice by the user; FormShow sets the kind by code and therefore
    // calls Rotular itself.
    connect(CB_Pessoa, qOverload<int>(&QComboBox::activated), this, [this] { Protegido([&] { CB_PessoaChange(); }); });
    connect(Btn_Consultar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ConsultarClick(); }); });
}

void TFrm_ClieFor_Update_Fornecedor::showEvent(QShowEvent* e)
{
    // The base class handles the event first; FormShow then changes the row and the boxes.
    TFrm_ClieFor_Dialogo::showEvent(e);
    FormShow();
}

// Prepares the row for display. It writes to the row, so it does nothing when the dataset is
// closed or the row is not being edited.
void TFrm_ClieFor_Update_Fornecedor::FormShow()
{
    if (!ds_->active() || !ds_->editing())
        return;
    // Limited to existing rows: a new one got its kind from the list's aposNovo. A kind that is
    // already filled in is kept.
    if (ds_->state() == DataSet::State::Edit && ds_->field(QStringLiteral("tipo_cadastro")).asString().isEmpty())
        ds_->field(QStringLiteral("tipo_cadastro")).setValue(QStringLiteral("fornecedor"));
    // An empty type is a company here; anything but "Jurídica" is a person.
    const QString tipo = ds_->field(QStringLiteral("tipo_pessoa")).asString();
    const bool juridica = tipo.isEmpty() || tipo == QStringLiteral("Jurídica");
    // The kind is written back in one of the two exact spellings. An empty value becomes
    // "Jurídica", "Física" stays, and an unknown text becomes "Física", so the list always has a
    // matching item to show.
    ds_->field(QStringLiteral("tipo_pessoa")).setValue(juridica ? QStringLiteral("Jurídica") : QStringLiteral("Física"));
    Rotular(!juridica, QStringLiteral("R.G."));
    // The state lists are not bound to the row, so they must be filled again for the row now
    // shown.
    prepararEnderecos();
    PageControl->setCurrentIndex(0);
}

// Runs when the document box loses focus. If the document belongs to a customer, that party's row
// becomes the one being edited, so the address blocks still show the former row's states and
// cities and have to be prepared again. When no such customer is found, the screen stays as it is.
void TFrm_ClieFor_Update_Fornecedor::DBEdit_CNPJ_CPFExit()
{
    if (!AssumirCadastroDoOutroTipo(QStringLiteral("cliente"), TipoListaParticipante::Fornecedor,
                                    QStringLiteral("Já existe um cliente cadastrado com este CNPJ. Favor salvar "
                                                   "para que ele seja um fornecedor também.")))
        return;
    prepararEnderecos();
}

// Reads what the boxes show and returns true when the row may be saved. Btn_SalvarClick calls it
// after gravarEditores, because the punctuated document is written straight to the row and a later
// box update should not come before it.
bool TFrm_ClieFor_Update_Fornecedor::Validar()
{
    QString parte;
    const QString estrangeiro = textoEditor(QStringLiteral("PRT_ID_ESTRANGEIRO")).trimmed();
    QString doc = textoEditor(QStringLiteral("cnpj_cpf"));
    if (textoEditor(QStringLiteral("nome")).isEmpty())
        parte = QStringLiteral("Nome");
    // One of the two identifications is enough; blanks alone count as empty for both.
    if (doc.trimmed().isEmpty() && estrangeiro.isEmpty())
        parte = QStringLiteral("CNPJ/CPF/Identificador Estrangeiro;");
    if (CB_IndicadorIE->currentIndex() < 0)
        parte = QStringLiteral("Indicador I.E.;");
    if (!parte.isEmpty())
        zel::ui::AvisarCamposObrigatorios(parte);
    // The check digits are examined only when no required field is missing. A foreign identifier
    // skips the check, as well as the punctuation and the duplicate search below.
    if (parte.isEmpty() && estrangeiro.isEmpty() && AvisarDocumentoInvalido(doc))
        return false;
    // Done before the duplicate search, which must look for the spelling that is going to be
    // stored.
    if (parte.isEmpty() && estrangeiro.isEmpty())
        doc = PontuarDocumento(doc);
    const bool duplicado = estrangeiro.isEmpty() && !doc.isEmpty() && AvisarDocumentoDuplicado(doc);
    return parte.isEmpty() && !duplicado;
}

void TFrm_ClieFor_Update_Fornecedor::Btn_SalvarClick()
{
    // A refused date or number throws out of this call, so neither the checks nor the save run and
    // the row stays in editing.
    gravarEditores();
    // After a refusal the dialog remains open with the row still being edited, and the user can
    // correct it and save again.
    if (!Validar())
        return;
    participantes::SalvarParticipante(*ds_);
    // Comes after the save because closeEvent skips its question only for a row that is no longer
    // being edited.
    fechar();
}

// With false, an empty document is accepted as long as the foreign identifier is filled.
void TFrm_ClieFor_Update_Fornecedor::Btn_ConsultarClick() { PreencherDaReceita(false); }

// Receives the registry's result for the first address. The city name is not used in this dialog,
// so the parameter has no name.
void TFrm_ClieFor_Update_Fornecedor::aposConsultaCNPJ(int idEstado, int idCidade, const QString&)
{
    ds_->field(QStringLiteral("id_cidade1")).setValue(idCidade);
    const QString nome = DM_Participantes().NomeEstado(idEstado);
    enderecos[0].estado->setCurrentText(nome);
    // Selecting the state by code does not emit activated, so the cities have to be loaded
    // explicitly. Without a state name there is nothing to load.
    if (!nome.isEmpty())
        EstadoChange(0);
}

// -------------------------------------------------------------------------------- sellers

TFrm_ClieFor_Update_Vendedor::TFrm_ClieFor_Update_Vendedor(QWidget* parent)
    : TFrm_ClieFor_Dialogo(DM_Participantes().CDS_Vendedores, QStringLiteral("Cadastro"), parent)
{
    // Compared with the supplier dialog, this one has a commission page, no registry lookup and no
    // country boxes.
    setObjectName(QStringLiteral("Frm_ClieFor_Update_Vendedor"));
    auto& dm = DM_Participantes();
    auto* pesquisa = addBotao(QStringLiteral("Pesquisa"), QStringLiteral("Btn_Pesquisa"));
    pesquisa->setEnabled(false);
    auto* g = novaPagina(QStringLiteral("Informações Gerais"));
    CB_Pessoa = lista(g, QStringLiteral("Pessoa"), QStringLiteral("tipo_pessoa"), QStringLiteral("CB_Pessoa"), kPessoas);
    DBEdit_CNPJ_CPF = edit(g, QStringLiteral("C.P.F"), QStringLiteral("cnpj_cpf"), QStringLiteral("DBEdit_CNPJ_CPF"), &Lbl_CNPJ_CPF);
    DBEdit_CNPJ_CPF->setMaxLength(25);
    DBEdit_Nascimento = edit(g, QStringLiteral("Nascimento"), QStringLiteral("data_nasc"), QStringLiteral("DBEdit_Nascimento"),
                             &Lbl_Nascimento);
    DBEdit_Nome = edit(g, QStringLiteral("Nome"), QStringLiteral("nome"), QStringLiteral("DBEdit_Nome"), &Lbl_Nome);
    zel::ui::JuntarLinhas(g, 2);
    DBEdit_Empresa = edit(g, QStringLiteral("Empresa"), QStringLiteral("empresa"), QStringLiteral("DBEdit_Empresa"), &Lbl_Empresa);
    DBEdit_RG = edit(g, QStringLiteral("RG"), QStringLiteral("rg_inscestadual"), QStringLiteral("DBEdit_RG"), &Lbl_RG);
    zel::ui::JuntarLinhas(g, 2);
    // The job title is stored in id_categoria, the field that holds the category in the supplier
    // dialog; here its choices come from CDS_Cargos.
    lookup(g, QStringLiteral("Cargo / Função"), QStringLiteral("id_categoria"), QStringLiteral("DBLCB_Cargo"), dm.CDS_Cargos,
           QStringLiteral("id"), QStringLiteral("cargo"));
    edit(g, QStringLiteral("Telefone 1"), QStringLiteral("telefone1"), QStringLiteral("DBEdit_Telefone1"));
    edit(g, QStringLiteral("Telefone 2"), QStringLiteral("telefone2"), QStringLiteral("DBEdit_Telefone2"));
    edit(g, QStringLiteral("Telefone 3"), QStringLiteral("telefone3"), QStringLiteral("DBEdit_Telefone3"));
    zel::ui::JuntarLinhas(g, 3);
    edit(g, QStringLiteral("Fax"), QStringLiteral("fax"), QStringLiteral("DBEdit_Fax"));
    edit(g, QStringLiteral("Celular"), QStringLiteral("celular"), QStringLiteral("DBEdit_Celular"));
    zel::ui::JuntarLinhas(g, 2);
    edit(g, QStringLiteral("E-mail 1"), QStringLiteral("email1"), QStringLiteral("DBEdit_Email1"));
    edit(g, QStringLiteral("E-mail 2"), QStringLiteral("email2"), QStringLiteral("DBEdit_Email2"));
    edit(g, QStringLiteral("Site"), QStringLiteral("site"), QStringLiteral("DBEdit_Site"));
    zel::ui::JuntarLinhas(g, 3);
    memo(g, QStringLiteral("Obeservações"), QStringLiteral("obs"), QStringLiteral("DBMemo_Obs"), 250);

    auto* e = novaPagina(QStringLiteral("Endereço"));
    DataSet* cidades[] = {dm.CDS_Cidade1, dm.CDS_Cidade2};
    const QStringList ceps = {QStringLiteral("cep1"), QStringLiteral("cep_2")};
    for (int n = 1; n <= 2; ++n) {
        memo(e, QStringLiteral("Endereço"), QStringLiteral("endereco%1").arg(n), QStringLiteral("DBMemo_Endereco%1").arg(n), 200);
        edit(e, QStringLiteral("Bairro"), QStringLiteral("bairro%1").arg(n), QStringLiteral("DBEdit_Bairro%1").arg(n));
        mascara(edit(e, QStringLiteral("CEP"), ceps[n - 1], QStringLiteral("DBEdit_CEP%1").arg(n)),
                [] { return QStringLiteral("99999-999"); });
        zel::ui::JuntarLinhas(e, 2);
        // The null country dataset makes blocoEndereco leave out the country look-up and group two
        // rows instead of three; the empty field name is then not used.
        blocoEndereco(e, n, QStringLiteral("id_cidade%1").arg(n), QString(), cidades[n - 1], nullptr);
    }
    const QStringList itens = participantes::EnderecosSelecionaveis(2);
    lista(e, QStringLiteral("End. Correio"), QStringLiteral("end_correio"), QStringLiteral("CB_EndCorreio"), itens);
    lista(e, QStringLiteral("End. Cobrança"), QStringLiteral("end_cobranca"), QStringLiteral("CB_EndCobranca"), itens);

    auto* c = novaPagina(QStringLiteral("Comissão"));
    c->addRow(new QLabel(QStringLiteral("Dados para o cálculo da comissão do representante"), this));
    lista(c, QStringLiteral("Tipo"), QStringLiteral("tipo_comissao"), QStringLiteral("CB_TipoComissao"),
          {QStringLiteral("Comissão não remunerada"), QStringLiteral("Comissão sobre nota fiscal"),
           QStringLiteral("Comissão sobre duplicata paga")});
    edit(c, QStringLiteral("%Comissão"), QStringLiteral("perc_comissao"), QStringLiteral("DBEdit_PercComissao"));
    edit(c, QStringLiteral("Dias para pagamento da comissão"), QStringLiteral("dias_pagto"), QStringLiteral("DBEdit_DiasPagto"));
    lista(c, QStringLiteral("Código de vencimento"), QStringLiteral("cod_vencto"), QStringLiteral("CB_CodVencto"),
          {QStringLiteral("Dias da data"), QStringLiteral("Fora a semana"), QStringLiteral("Fora a quinzena"),
           QStringLiteral("Fora o mês")});

    // Here an empty selection, index -1, gives the person's mask, whereas the supplier dialog's
    // test for "not 0" gives the company's. No event filter is installed on this box, so leaving
    // it starts no search for another party.
    mascara(DBEdit_CNPJ_CPF, [this] { return participantes::MascaraDocumento(CB_Pessoa->currentIndex() == 1); });
    mascara(DBEdit_Nascimento, [] { return QStringLiteral("99/99/9999"); });
    connect(CB_Pessoa, qOverload<int>(&QComboBox::activated), this, [this] { Protegido([&] { CB_PessoaChange(); }); });
}

void TFrm_ClieFor_Update_Vendedor::showEvent(QShowEvent* e)
{
    TFrm_ClieFor_Dialogo::showEvent(e);
    FormShow();
}

// Prepares the seller's row under the same conditions as the supplier's. The kind is set on every
// showing, for new and existing rows alike, so a row saved from this dialog is a seller.
void TFrm_ClieFor_Update_Vendedor::FormShow()
{
    if (!ds_->active() || !ds_->editing())
        return;
    ds_->field(QStringLiteral("tipo_cadastro")).setValue(QStringLiteral("vendedor"));
    prepararEnderecos();
    PageControl->setCurrentIndex(0);
    // Only a null kind is derived, from the length of the document without its marks; a kind
    // already chosen is kept. A CPF has 11 characters and gives "Física", a CNPJ has 14 and gives
    // "Jurídica", and an empty document has length 0 and so gives "Física".
    if (ds_->field(QStringLiteral("tipo_pessoa")).isNull())
        ds_->field(QStringLiteral("tipo_pessoa"))
            // A CNPJ with letters counts its 14 characters, never taken for a CPF by its digits.
            .setValue(vorq::SemMarcas(ds_->field(QStringLiteral("cnpj_cpf")).asString()).size() < 12
                          ? QStringLiteral("Física")
                          : QStringLiteral("Jurídica"));
}

// The name is the one thing required of a seller; the document is neither required nor checked
// here.
bool TFrm_ClieFor_Update_Vendedor::Validar()
{
    if (textoEditor(QStringLiteral("nome")).isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("Nome"));
        return false;
    }
    return true;
}

void TFrm_ClieFor_Update_Vendedor::Btn_SalvarClick()
{
    // The boxes are written first, as in the supplier's save: a refused value throws and ends the
    // save before the row is stored.
    gravarEditores();
    if (!Validar())
        return;
    participantes::SalvarParticipante(*ds_, -1, true);
    fechar();
}

// ---------------------------------------------------------------------------------- lists

zel::ui::CadastroLista* CriarListaCliFor(TipoListaParticipante tipo, QWidget* parent)
{
    // The code below knows two cases and treats whatever is not a customer as a supplier. Without
    // this test a seller list would open with the supplier's dialog and mark new rows as
    // suppliers.
    if (tipo != TipoListaParticipante::Cliente && tipo != TipoListaParticipante::Fornecedor)
        throw std::invalid_argument("CriarListaCliFor: customers or suppliers only");
    const bool cliente = tipo == TipoListaParticipante::Cliente;
    // Customers and suppliers share these columns. The captured flag selects the dialog when one
    // is opened, while the last text becomes tipo_cadastro in new rows.
    auto* l = CriarListaParticipantes(
        tipo, cliente ? QStringLiteral("Clientes") : QStringLiteral("Fornecedores"),
        {{QStringLiteral("tipo_pessoa"), QStringLiteral("Tipo"), 70},
         {QStringLiteral("nome"), QStringLiteral("Nome Fantasia"), 200},
         {QStringLiteral("empresa"), QStringLiteral("Razão Social"), 200},
         {QStringLiteral("telefone1"), QStringLiteral("Telefone 1"), 90},
         {QStringLiteral("telefone2"), QStringLiteral("Telefone 2"), 90},
         {QStringLiteral("celular"), QStringLiteral("Celular"), 90}},
        [cliente](QWidget* dono) -> QDialog* {
            if (cliente)
                return new TFrm_ClieFor_Update_Cliente(dono);
            return new TFrm_ClieFor_Update_Fornecedor(dono);
        },
        cliente ? QStringLiteral("cliente") : QStringLiteral("fornecedor"), parent);
    l->setObjectName(cliente ? QStringLiteral("Frm_ClieFor_Cliente") : QStringLiteral("Frm_ClieFor_Fornecedor"));
    // The cast is unchecked and holds because CriarListaParticipantes creates a TFrm_ClieFor_Lista
    // in each case. If that factory ever returned another class, this line would have to change
    // too.
    static_cast<TFrm_ClieFor_Lista*>(l)->EditarComDuploClique();
    return l;
}

zel::ui::CadastroLista* CriarListaFornecedores(QWidget* parent)
{
    return CriarListaCliFor(TipoListaParticipante::Fornecedor, parent);
}

zel::ui::CadastroLista* CriarListaVendedores(QWidget* parent)
{
    // Sellers have their own columns, without the person kind, and so do not go through
    // CriarListaCliFor. Editing by double click, which that function turns on, is not turned on
    // here.
    auto* l = CriarListaParticipantes(
        TipoListaParticipante::Vendedor, QStringLiteral("Vendedores"),
        {{QStringLiteral("nome"), QStringLiteral("Nome"), 200},
         {QStringLiteral("empresa"), QStringLiteral("Razão Social"), 200},
         {QStringLiteral("telefone1"), QStringLiteral("Telefone 1"), 90},
         {QStringLiteral("telefone2"), QStringLiteral("Telefone 2"), 90},
         {QStringLiteral("celular"), QStringLiteral("Celular"), 90}},
        [](QWidget* dono) -> QDialog* { return new TFrm_ClieFor_Update_Vendedor(dono); }, QStringLiteral("vendedor"), parent);
    l->setObjectName(QStringLiteral("Frm_ClieFor_Vendedor"));
    return l;
}
