// What a typing mistake does in the party dialogs and the company form: a bad date or number is
// refused with the translated message and never reaches the row; text editors hold no more than
// their column; the dialogs fit an office laptop screen with "Salvar" in view.
#include "app/company/forms/frm_principal_empresa.h"
#include "participantes_fixture.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_clifor_transportadores.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

// Typing over the box's text and leaving it with Tab.
void digitarESair(QLineEdit* e, const QString& texto)
{
    e->selectAll();
    QTest::keyClicks(e, texto);
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &saida);
}

// Top of a widget in its window's coordinates.
int topo(QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); }

} // namespace

class DigitacaoTest : public ListaParticipantesTest {
protected:
    template <class D> D* novo(zel::ui::CadastroLista* l)
    {
        lista.reset(l);
        lista->Inicializar();
        lista->Btn_NovoClick();
        return qobject_cast<D*>(lista->dialogo());
    }
};

TEST_F(DigitacaoTest, ClienteRecusaDataOuNumeroInvalido)
{
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"desde", "31/02/2026", "Data inválida!"},
        {"desde", "abc", "Data inválida!"},
        {"numero3", "abc", "O valor  abc não é válido."},
        {"vlr_credito", "abc", "O valor  abc não é válido."},
    };
    auto* d = novo<TFrm_ClieFor_Update_Cliente>(CriarListaClientes(nullptr));
    ASSERT_TRUE(d);
    zel::db::DataSet* ds = d->dataSet();
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.campo, c.texto).toStdString());
        auto* e = qobject_cast<QLineEdit*>(d->editor(c.campo));
        ASSERT_TRUE(e);
        dialogs.clear();
        digitarESair(e, c.texto);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.lastText(), c.mensagem);
        EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
        EXPECT_TRUE(ds->field(c.campo).isNull());
        EXPECT_EQ(e->text(), "");
        EXPECT_TRUE(ds->editing());
    }

    // Good values in the Brazilian format are taken.
    dialogs.clear();
    digitarESair(qobject_cast<QLineEdit*>(d->editor("desde")), "15/03/2026");
    digitarESair(qobject_cast<QLineEdit*>(d->editor("numero3")), "120");
    digitarESair(qobject_cast<QLineEdit*>(d->editor("vlr_credito")), "1.234,50");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(ds->field("desde").asDate(), QDate(2026, 3, 15));
    EXPECT_EQ(ds->field("numero3").asInteger(), 120);
    EXPECT_DOUBLE_EQ(ds->field("vlr_credito").asFloat(), 1234.5);

    // A bad value left in a box when "Salvar" is pressed stops the save; the dialog stays open.
    d->DBEdit_CNPJ_CPF->setText("11.222.333/0001-81");
    d->CB_IndicadorIE->setCurrentIndex(0);
    d->DBEdit_Nome->setText("ACME");
    qobject_cast<QLineEdit*>(d->editor("vlr_credito"))->setText("abc");
    dialogs.clear();
    d->Btn_Salvar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"O valor  abc não é válido."});
    EXPECT_TRUE(ds->editing());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 0);
    d->Btn_CancelClick();
}

TEST_F(DigitacaoTest, EmpresaRecusaPercentualInvalido)
{
    TFrm_Principal_Empresa f;
    f.FormShow();
    auto* e = f.findChild<QLineEdit*>("DBEdit_CustosVariaveis");
    ASSERT_TRUE(e);
    dialogs.clear();
    digitarESair(e, "abc");
    EXPECT_EQ(dialogs.lastText(), "O valor  abc não é válido.");
    EXPECT_TRUE(f.CDS_Empresa->field("p_despesas_variaveis").isNull());
    EXPECT_EQ(e->text(), "");
    dialogs.clear();
    digitarESair(e, "12,5");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_DOUBLE_EQ(f.CDS_Empresa->field("p_despesas_variaveis").asFloat(), 12.5);
}

TEST_F(DigitacaoTest, TextoLimitadoAoTamanhoDaColuna)
{
    auto* d = novo<TFrm_ClieFor_Update_Cliente>(CriarListaClientes(nullptr));
    ASSERT_TRUE(d);
    for (const char* campo : {"nome", "empresa", "ddd1", "email1", "bairro2"}) {
        SCOPED_TRACE(campo);
        const int coluna = valor("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'clientes_fornecedores_colaboradores' "
                                 "AND COLUMN_NAME = :c",
                                 {{"c", QString::fromLatin1(campo)}})
                               .toInt();
        ASSERT_GT(coluna, 0);
        auto* e = qobject_cast<QLineEdit*>(d->editor(campo));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->maxLength(), coluna);
        e->clear();
        QTest::keyClicks(e, QString(coluna + 5, QLatin1Char('x')));
        EXPECT_EQ(e->text().size(), coluna);
        EXPECT_EQ(d->dataSet()->field(campo).asString().size(), coluna);
    }
    d->Btn_CancelClick();
}

// A form as it is shown: it asks for no more height than a laptop screen allows, "Salvar" is
// inside it, and its page is never cut at the right (only the height scrolls).
static void cabeNaTela(QWidget* w, QPushButton* salvar)
{
    const std::string nome = w->objectName().toStdString();
    EXPECT_LE(w->sizeHint().height(), zel::ui::kAlturaMaximaCadastro) << nome;
    w->show();
    EXPECT_LE(w->height(), zel::ui::kAlturaMaximaCadastro) << nome;
    ASSERT_TRUE(salvar);
    EXPECT_LE(salvar->mapTo(w, QPoint(0, salvar->height())).y(), w->height()) << nome;
    auto* area = w->findChild<QScrollArea*>();
    ASSERT_TRUE(area) << nome;
    EXPECT_GE(area->widget()->width(), area->widget()->minimumSizeHint().width()) << nome;
    w->hide();
}

TEST_F(DigitacaoTest, DialogosCabemNaTela)
{
    {
        auto* d = novo<TFrm_ClieFor_Update_Cliente>(CriarListaClientes(nullptr));
        ASSERT_TRUE(d);
        cabeNaTela(d, d->Btn_Salvar);
        // An office form: the identification on one row, the telephones on another.
        d->show();
        EXPECT_EQ(topo(d->CB_Pessoa), topo(d->Edt_Codigo));
        EXPECT_EQ(topo(d->DBEdit_CNPJ_CPF), topo(d->Edt_Codigo));
        EXPECT_EQ(topo(d->editor("telefone2")), topo(d->editor("ddd1")));
        EXPECT_LT(topo(d->editor("ddd1")), topo(d->editor("email1")));
        d->Btn_CancelClick();
    }
    {
        auto* d = novo<TFrm_ClieFor_Update_Fornecedor>(CriarListaFornecedores(nullptr));
        ASSERT_TRUE(d);
        cabeNaTela(d, d->Btn_Salvar);
        d->Btn_CancelClick();
    }
    {
        auto* d = novo<TFrm_ClieFor_Update_Vendedor>(CriarListaVendedores(nullptr));
        ASSERT_TRUE(d);
        cabeNaTela(d, d->Btn_Salvar);
        d->Btn_CancelClick();
    }
    {
        auto* d = novo<TFrm_ClieFor_Update_Transportadores>(CriarListaTransportadores(nullptr));
        ASSERT_TRUE(d);
        cabeNaTela(d, d->Btn_Salvar);
        d->Btn_CancelClick();
    }
    TFrm_Principal_Empresa f;
    f.FormShow();
    cabeNaTela(&f, f.Btn_Salvar);
}
