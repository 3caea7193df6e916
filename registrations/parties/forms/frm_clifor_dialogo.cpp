/*
 * Builds and runs the common part of the registration dialogs: boxes bound to one dataset, labels
 * that follow the person kind, address blocks, the registry fill-in and closing. The builder
 * methods enter each box in editores_ under its field name, and textoEditor and gravarEditores
 * find it there later. The supplier and seller dialogs build their pages first, call
 * prepararEnderecos when shown, and on saving call gravarEditores before their checks, so the row
 * holds what was typed. Closing depends on the row's state: it must have left editing before
 * fechar runs, or closeEvent goes on to the close question.
 */
#include "registrations/parties/forms/frm_clifor_dialogo.h"

#include "app/company/forms/db_lookup_combo.h"
#include "app/formatacao.h"
#include "app/util_datas.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/participante.h"
#include "registrations/parties/forms/frm_unit_clifor_captcha.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

using zel::db::DataSet;
using zel::ui::Dialogs;

TFrm_ClieFor_Dialogo::TFrm_ClieFor_Dialogo(DataSet* ds, const QString& caption, QWidget* parent)
    : TFrm_Cadastro_Model(parent), ds_(ds)
{
    setWindowTitle(caption);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    corpo->addWidget(PageControl);
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancel = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancel"));
    // The call is virtual and made at click time, so it reaches the subclass's own save although
    // the connection is made while the base class is still being built.
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    // FormCloseQuery hands this same snapshot to the close question, so the dataset has to be in
    // it for typed changes to be compared.
    retrato().incluir(ds);
}

QFormLayout* TFrm_ClieFor_Dialogo::novaPagina(const QString& titulo)
{
    auto* w = new QWidget(PageControl);
    auto* f = new QFormLayout(w);
    PageControl->addTab(w, titulo);
    return f;
}

// The label is handed back through lbl when the caller asks for it; Rotular can change only labels
// kept that way. editores_ holds one box per field: a second box for the same field would take the
// first one's place there, and gravarEditores would no longer write the first.
zel::ui::DBEdit* TFrm_ClieFor_Dialogo::edit(QFormLayout* f, const QString& rotulo, const QString& campo,
                                             const QString& nome, QLabel** lbl)
{
    auto* e = new zel::ui::DBEdit(this);
    e->setObjectName(nome);
    e->bind(ds_, campo);
    auto* l = new QLabel(rotulo, this);
    l->setBuddy(e);
    f->addRow(l, e);
    if (lbl)
        *lbl = l;
    editores_.insert(campo, e);
    return e;
}

zel::ui::DBComboBox* TFrm_ClieFor_Dialogo::lista(QFormLayout* f, const QString& rotulo, const QString& campo,
                                                  const QString& nome, const QStringList& itens, const QStringList& valores)
{
    auto* c = new zel::ui::DBComboBox(this);
    c->setObjectName(nome);
    c->bind(ds_, campo, itens, valores);
    f->addRow(rotulo, c);
    editores_.insert(campo, c);
    return c;
}

// Two datasets are involved: the choice is stored in campo of the dialog's row, while lista
// supplies the rows to choose from, with chave as the stored value and texto as the shown one.
TDBLookupCombo* TFrm_ClieFor_Dialogo::lookup(QFormLayout* f, const QString& rotulo, const QString& campo,
                                             const QString& nome, DataSet* lista, const QString& chave, const QString& texto)
{
    auto* c = new TDBLookupCombo(this);
    c->setObjectName(nome);
    c->bind(ds_, campo, lista, chave, texto);
    f->addRow(rotulo, c);
    editores_.insert(campo, c);
    return c;
}

// A maximo of zero or less sets no limit on the text.
zel::ui::DBMemo* TFrm_ClieFor_Dialogo::memo(QFormLayout* f, const QString& rotulo, const QString& campo,
                                             const QString& nome, int maximo)
{
    auto* m = new zel::ui::DBMemo(this);
    m->setObjectName(nome);
    m->bind(ds_, campo);
    m->setMaximumHeight(60);
    if (maximo > 0)
        connect(m, &QPlainTextEdit::textChanged, m, [m, maximo] {
            // setPlainText fires textChanged again, so this handler runs a second time. The text
            // is then exactly maximo characters long and the size test ends the recursion; with a
            // limit of 250, a pasted text of 300 is cut to 250 and the second pass changes
            // nothing.
            const QString t = m->toPlainText();
            if (t.size() > maximo)
                m->setPlainText(t.left(maximo));
        });
    f->addRow(rotulo, m);
    editores_.insert(campo, m);
    return m;
}

// The mask comes from a function called at each edit, not from a fixed text, so one box can follow
// the person kind chosen at that moment. textEdited is emitted for the user's typing and not for
// setText, so writing the masked text back does not start the handler again.
void TFrm_ClieFor_Dialogo::mascara(zel::ui::DBEdit* e, std::function<QString()> m)
{
    connect(e, &QLineEdit::textEdited, e, [e, m](const QString& t) {
        const QString r = AplicarMascara(t, m());
        if (r != t)
            e->setText(r);
        // The cursor goes to the end because setText may have added marks after the place where
        // the user was typing.
        e->setCursorPosition(int(e->text().size()));
    });
}

// Adds the state list, the city look-up and, when paises is given, the country look-up. The state
// is not bound to a field of the row: it only selects which cities are loaded into the block's own
// city dataset, and the row keeps the city id.
void TFrm_ClieFor_Dialogo::blocoEndereco(QFormLayout* f, int n, const QString& campoCidade, const QString& campoPais,
                                         DataSet* cidades, DataSet* paises)
{
    BlocoEndereco b;
    b.cidades = cidades;
    b.campoCidade = campoCidade;
    b.estado = new QComboBox(this);
    b.estado->setObjectName(QStringLiteral("CB_Estado%1").arg(n));
    f->addRow(QStringLiteral("Estado"), b.estado);
    b.cidade = lookup(f, QStringLiteral("Cidade"), campoCidade, QStringLiteral("DBLCB_Cidade%1").arg(n), cidades,
                      QStringLiteral("id"), QStringLiteral("nome"));
    if (paises)
        b.pais = lookup(f, QStringLiteral("Pais"), campoPais, QStringLiteral("DBLCB_Pais%1").arg(n), paises,
                        QStringLiteral("id"), QStringLiteral("nome"));
    zel::ui::JuntarLinhas(f, paises ? 3 : 2);
    // The size before the append is the position this block will get, so n = 1 in the object names
    // goes with enderecos[0]. The handler keeps the index and not a pointer to the block, since
    // the list may move its items when another block is appended.
    const int indice = int(enderecos.size());
    connect(b.estado, qOverload<int>(&QComboBox::activated), this, [this, indice] { Protegido([&] { EstadoChange(indice); }); });
    enderecos.append(b);
}

// Reads the box, which can differ from the row until the box is written back. A list with nothing
// selected gives an empty text, and a field without a box in editores_ falls through the three
// casts to the row's own value.
QString TFrm_ClieFor_Dialogo::textoEditor(const QString& campo) const
{
    QWidget* w = editores_.value(campo);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex() < 0 ? QString() : c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    return ds_->field(campo).asString();
}

// Writes pending typing into the row before a save. A list with no selection is passed over, so
// the field keeps the value it had.
void TFrm_ClieFor_Dialogo::gravarEditores()
{
    bool aceitos = true;
    for (QWidget* w : editores_) {
        // updateRecord stands before the && so that it still runs after an earlier box was
        // refused; the other way round, the boxes after the first refusal would not be written.
        if (auto* e = qobject_cast<zel::ui::DBEdit*>(w))
            aceitos = e->updateRecord() && aceitos;
        else if (auto* m = qobject_cast<zel::ui::DBMemo*>(w))
            m->updateRecord();
        else if (auto* c = qobject_cast<zel::ui::DBComboBox*>(w); c && c->currentIndex() >= 0)
            c->updateRecord();
    }
    // A refused date or number was already reported: the save stops there.
    if (!aceitos)
        throw zel::ui::SilentAbort();
}

// Labels that the dialog did not keep are null and are passed over. rotuloRG is used for a person
// alone; a company gets the state registration label whatever is passed.
void TFrm_ClieFor_Dialogo::Rotular(bool pessoa, const QString& rotuloRG)
{
    if (Lbl_Nome)
        Lbl_Nome->setText(pessoa ? QStringLiteral("Nome") : QStringLiteral("Nome Fantasia"));
    if (Lbl_Empresa)
        Lbl_Empresa->setText(pessoa ? QStringLiteral("Empresa") : QStringLiteral("Razão Social"));
    if (Lbl_CNPJ_CPF)
        Lbl_CNPJ_CPF->setText(pessoa ? QStringLiteral("C.P.F") : QStringLiteral("C.N.P.J"));
    if (Lbl_RG)
        Lbl_RG->setText(pessoa ? rotuloRG : QStringLiteral("Inscrição Estadual"));
    if (Lbl_Nascimento)
        Lbl_Nascimento->setText(pessoa ? QStringLiteral("Nascimento") : QStringLiteral("Fundação"));
}

// A text other than the two kinds, such as an empty selection, leaves the labels as they are.
void TFrm_ClieFor_Dialogo::CB_PessoaChange()
{
    const QString t = CB_Pessoa->currentText();
    if (t == QStringLiteral("Física"))
        Rotular(true, QStringLiteral("R.G."));
    else if (t == QStringLiteral("Jurídica"))
        Rotular(false, QString());
}

bool TFrm_ClieFor_Dialogo::AssumirCadastroDoOutroTipo(const QString& tipoOutro, TipoListaParticipante tipo,
                                                     const QString& aviso)
{
    const QString doc = DBEdit_CNPJ_CPF->text();
    if (doc.isEmpty() || !ds_->editing())
        return false;
    // The typed document goes into the row before the search for the other party starts. With an
    // empty box or a row not being edited there is nothing to take over, and the method has
    // already returned.
    DBEdit_CNPJ_CPF->updateRecord();
    return DM_Participantes().AssumirCadastroDoOutroTipo(tipo, tipoOutro, doc, aviso);
}

bool TFrm_ClieFor_Dialogo::AvisarDocumentoDuplicado(const QString& doc)
{
    return participantes::AvisarDocumentoDuplicado(*ds_, doc);
}

// An empty document, or one made of marks alone, is not refused here; whether a document is
// required is for the caller to decide.
bool TFrm_ClieFor_Dialogo::AvisarDocumentoInvalido(const QString& doc)
{
    // Only the marks and blanks go: a CNPJ's capital letters are checked as typed, and one typed in
    // lower case is refused by the check, never read as another CNPJ.
    QString digitos = doc;
    static const QRegularExpression marcas(QStringLiteral("[\\s./-]"));
    digitos.remove(marcas);
    if (digitos.isEmpty())
        return false;
    // The person list decides when the dialog has one, so 14 characters under "Física" are still
    // checked as a CPF. Without the list the length decides: "123.456.789-09" becomes 11
    // characters and is checked as a CPF, while 12 or more go to the CNPJ check.
    const bool fisica = CB_Pessoa ? CB_Pessoa->currentText() == QStringLiteral("Física") : digitos.size() <= 11;
    const QString msg = fisica ? vorq::MensagemValidacaoCPF(digitos) : vorq::MensagemValidacaoCNPJ(digitos);
    if (msg.isEmpty())
        return false;
    Dialogs::instance().warning(msg);
    if (DBEdit_CNPJ_CPF && DBEdit_CNPJ_CPF->isVisible()) {
        PageControl->setCurrentIndex(0);
        DBEdit_CNPJ_CPF->setFocus();
    }
    return true;
}

// Call it after gravarEditores: it changes the row and the box together, so neither keeps the old
// spelling. When there is no punctuated form, or the document already has it, nothing is written
// and doc comes back unchanged.
QString TFrm_ClieFor_Dialogo::PontuarDocumento(const QString& doc)
{
    // (pasted whole, a document misses the mask's last mark: the row would hold another spelling)
    const QString pontuado = participantes::FormatarCpfCnpj(doc);
    if (pontuado.isEmpty() || pontuado == doc)
        return doc;
    ds_->field(QStringLiteral("cnpj_cpf")).setValue(pontuado);
    if (DBEdit_CNPJ_CPF)
        DBEdit_CNPJ_CPF->setText(pontuado);
    return pontuado;
}

void TFrm_ClieFor_Dialogo::prepararEnderecos()
{
    auto& dm = DM_Participantes();
    dm.AbrirEstados();
    QStringList nomes;
    for (int i = 0; i < dm.CDS_Estados->recordCount(); ++i)
        nomes << dm.CDS_Estados->valueAt(i, QStringLiteral("nome")).toString();
    // The stored city ids are taken out of the row before the state lists are emptied and the
    // look-ups reloaded; the loop below works from this copy.
    QList<QVariant> cidades;
    for (const auto& b : enderecos)
        cidades << ds_->field(b.campoCidade).value();
    for (const auto& b : enderecos) {
        b.estado->clear();
        b.estado->addItems(nomes);
        b.estado->setCurrentIndex(-1);
    }
    dm.AbrirPaises();
    for (int i = 0; i < enderecos.size(); ++i) {
        const auto& b = enderecos[i];
        if (cidades[i].isNull() || cidades[i].toString().isEmpty()) {
            // Without a stored city the look-up stays closed until a state is chosen, when
            // EstadoChange loads its cities.
            b.cidades->close();
            continue;
        }
        TDM_Participantes::CarregarCidade(b.cidades, cidades[i].toInt());
        const int estado = TDM_Participantes::EstadoDaCidade(cidades[i].toInt());
        // Selecting by code does not emit activated, so EstadoChange does not run and the single
        // city just loaded is not replaced by the state's whole list.
        b.estado->setCurrentText(dm.NomeEstado(estado));
    }
}

void TFrm_ClieFor_Dialogo::EstadoChange(int bloco)
{
    // value() gives an empty block for an index out of range; its null state list then ends the
    // method at the next test.
    const auto& b = enderecos.value(bloco);
    if (!b.estado || b.estado->currentText().isEmpty())
        return;
    const int id = DM_Participantes().IdEstadoPorNome(b.estado->currentText());
    TDM_Participantes::CarregarCidadesDoEstado(b.cidades, id);
}

// The flag tells closeEvent that this close comes from the dialog itself. It is honoured only if
// the row is no longer being edited, so a row left in editing still leads to the close question.
void TFrm_ClieFor_Dialogo::fechar()
{
    fechando_ = true;
    if (isVisible())
        close();
    fechando_ = false;
}

// The edit is cancelled first, which lets fechar close without asking about changes the user has
// just given up.
void TFrm_ClieFor_Dialogo::Btn_CancelClick()
{
    if (ds_->editing())
        ds_->cancel();
    fechar();
}

bool TFrm_ClieFor_Dialogo::FormCloseQuery()
{
    if (!ds_->editing())
        return true;
    // Nothing typed since the dialog was shown: the row goes without a question.
    return zel::ui::PerguntarAoFechar(
        retrato(),
        [this] {
            Protegido([&] { Btn_SalvarClick(); });
            // Btn_SalvarClick returns nothing and may stop at a failed check, so the row's state
            // tells the result: still editing means that it was not saved.
            return !ds_->editing();
        },
        [this] { ds_->cancel(); });
}

void TFrm_ClieFor_Dialogo::closeEvent(QCloseEvent* e)
{
    if (fechando_ && !ds_->editing()) {
        e->accept();
        return;
    }
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// Only objects on which the subclass installed this filter arrive here, so the exit methods stay
// silent in a dialog that installs none. The event is passed on afterwards, and the box still
// handles its own loss of focus.
bool TFrm_ClieFor_Dialogo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == DBEdit_CNPJ_CPF)
            Protegido([&] { DBEdit_CNPJ_CPFExit(); });
        else if (o == CB_Pessoa)
            Protegido([&] { CB_PessoaExit(); });
    }
    return TFrm_Cadastro_Model::eventFilter(o, e);
}

bool TFrm_ClieFor_Dialogo::PreencherDaReceita(bool cliente)
{
    const QString digitos = vorq::SemMarcas(DBEdit_CNPJ_CPF->text()); // a CNPJ's letters count
    if (digitos.isEmpty()) {
        if (cliente) {
            Dialogs::instance().information(QStringLiteral("O CNPJ/CPF deverá ser preenchido. Favor verificar."));
            return false;
        }
        if (!DBEdit_IdEstrangeiro || DBEdit_IdEstrangeiro->text().trimmed().isEmpty()) {
            Dialogs::instance().information(
                QStringLiteral("O CNPJ/CPF/Identificador Estrangeiro deverá ser preenchido. Favor verificar."));
            return false;
        }
    }
    // The captcha dialog also holds the two lookup objects used below, so it has to live until
    // their results have been copied.
    Tfrm_Unit_ClieFor_Captcha dlg(this);
    dlg.TipoPessoa = CB_Pessoa->currentText();
    if (dlg.Executar() != QDialog::Accepted)
        return false;
    const QString captcha = dlg.captcha();
    if (captcha.isEmpty()) {
        Dialogs::instance().information(QStringLiteral("É necessário digitar o captcha."));
        return false;
    }
    // The row enters editing only now, after the captcha was accepted and typed, so giving up
    // earlier leaves it untouched.
    if (!ds_->editing())
        ds_->edit();
    // What the registry writes longer than the row holds is cut to fit, so the row can still be
    // saved; the clerk is told which fields were cut, to check them before saving.
    QStringList cortados;
    // Cuts valor to what the column holds and notes the cut. For a 70 character name and room for
    // 60, the note reads "Nome: 70 caracteres, limite de 60."; the limit shown is the length that
    // was kept.
    auto gravar = [this, &cortados](const char* campo, const QString& valor, const char* rotulo = nullptr) {
        const QString cabe = participantes::CaberNaColuna(QLatin1String(campo), valor);
        if (cabe.size() < valor.size())
            cortados << QStringLiteral("%1: %2 caracteres, limite de %3.")
                            .arg(rotulo ? QString::fromUtf8(rotulo) : QString::fromLatin1(campo))
                            .arg(valor.size())
                            .arg(cabe.size());
        ds_->field(QLatin1String(campo)).setValue(cabe);
    };
    try {
        if (CB_Pessoa->currentText() != QStringLiteral("Física")) {
            auto& c = dlg.ConsultaCNPJ;
            c.Consulta(DBEdit_CNPJ_CPF->text(), captcha, true);
            gravar("tipo_empresa", c.EmpresaTipo, "Tipo");
            gravar("nome", c.Fantasia, "Nome");
            gravar("data_nasc", c.Abertura.isNull() ? QString() : c.Abertura.date().toString(QStringLiteral("dd/MM/yyyy")));
            gravar("empresa", c.RazaoSocial, "Empresa");
            gravar("endereco1", c.Endereco, "Endereço");
            gravar("numero1", c.Numero, "Número");
            // The field is looked for first because not every dataset used with this dialog need
            // have it.
            if (ds_->findField(QStringLiteral("complemento1")))
                gravar("complemento1", c.Complemento, "Complemento");
            gravar("bairro1", c.Bairro, "Bairro");
            gravar("cep1", c.CEP, "CEP");
            gravar("CNAE", c.CNAE1, "CNAE");
            gravar("email1", c.EndEletronico, "E-mail");
            const auto t = participantes::SepararTelefone(c.Telefone);
            if (t.ok) {
                gravar("ddd1", t.ddd1, "DDD");
                gravar("telefone1", t.telefone1, "Telefone 1");
                gravar("ddd2", t.ddd2, "DDD");
                gravar("telefone2", t.telefone2, "Telefone 2");
            } else {
                // A telephone text that cannot be split is kept whole in the notes field instead
                // of being lost.
                gravar("obs", c.Telefone, "Observações");
            }
            const auto local = participantes::LocalizarConsulta(c.UF, c.Cidade);
            if (local.idPais.isValid())
                ds_->field(QStringLiteral("id_pais1")).setValue(local.idPais);
            // The row has no state field to fill here, so the subclass receives the ids found and
            // updates its first address block itself.
            aposConsultaCNPJ(local.idEstado, local.idCidade, c.Cidade);
        } else {
            auto& c = dlg.ConsultaCPF;
            c.Consulta(DBEdit_CNPJ_CPF->text(), DBEdit_Nascimento ? DBEdit_Nascimento->text() : QString(), captcha, false);
            gravar("nome", c.Nome, "Nome");
        }
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return false;
    }
    if (!cortados.isEmpty())
        Dialogs::instance().warning(QStringLiteral("Dados da Receita maiores que o cadastro comporta foram cortados; "
                                                   "confira-os antes de gravar:\n")
                                    + cortados.join(QLatin1Char('\n')));
    return true;
}
