// The older supplier and customer searches.
#include "participantes_fixture.h"
#include "registrations/parties/forms/fcpcadfor_pes.h"

#include <QComboBox>
#include <QLineEdit>

TEST_F(ParticipantesTest, PesquisasLegadas)
{
    inserir(1, "fornecedor", "Beta", "11.222.333/0001-81", "Jurídica", "Beta Indústria");
    inserir(2, "fornecedor", "alfa", QString(), "Jurídica", "Alfa Comércio");
    inserir(3, "todos", "Gama", QString(), "Jurídica", "Gama SA");
    inserir(4, "cliente", "Delta", QString(), "Jurídica", "Delta_X");

    Tfcpcadfor_pes f;
    EXPECT_EQ(f.ordem->currentText(), "Razão Social");
    EXPECT_EQ(f.procura->maxLength(), 50);
    f.procura->setText("A");   // case ignored; "todos" rows are not found
    f.Btn_PesquisarClick();
    ASSERT_EQ(f.CDS_Pesquisa->recordCount(), 2);
    EXPECT_EQ(f.CDS_Pesquisa->valueAt(0, "empresa").toString(), "Alfa Comércio");

    // Index 3 searches by code, which cuts the input limit from 50 characters to 6.
    f.ordem->setCurrentIndex(3);
    EXPECT_EQ(f.procura->maxLength(), 6);
    f.procura->clear();
    f.Btn_PesquisarClick();   // empty code: from 0 upward, in id order
    EXPECT_EQ(f.procura->text(), "0");
    ASSERT_EQ(f.CDS_Pesquisa->recordCount(), 2);
    EXPECT_EQ(f.CDS_Pesquisa->valueAt(0, "id").toInt(), 1);
    // The selection returns the current row, here id 2: its id, its empresa and its nome, each as
    // text.
    f.CDS_Pesquisa->last();
    f.Btn_SelecionarClick();
    EXPECT_EQ(f.retorno, "2");
    EXPECT_EQ(f.desc_retorno, "Alfa Comércio");
    EXPECT_EQ(f.fantasia_retorno, "alfa");

    // The code order is still selected, so a text that is no number brings up a message.
    f.procura->setText("x");
    f.Btn_PesquisarClick();
    EXPECT_FALSE(dialogs.lastText().isEmpty());

    // The customer search starts without a "Tipo": every customer.
    Tfvecadcli_pes c;
    EXPECT_EQ(c.ordem->currentIndex(), -1);
    c.Btn_PesquisarClick();
    EXPECT_EQ(c.CDS_Pesquisa->recordCount(), 1);
    c.ordem->setCurrentIndex(0);
    // Delta_X contains a real underscore, so the literal search still finds it.
    c.procura->setText("_");   // not a wildcard
    c.Btn_PesquisarClick();
    EXPECT_EQ(c.CDS_Pesquisa->recordCount(), 1);
    c.procura->setText("%Z");
    c.Btn_PesquisarClick();
    EXPECT_TRUE(c.CDS_Pesquisa->isEmpty());
    c.Btn_SelecionarClick();   // empty list: nothing chosen
    EXPECT_EQ(c.retorno, "");
}
