// The financial calendar: typing a date loads its note or starts one with the date's year, save,
// delete, and the print of a range of base years.
#include "caixa2_fixture.h"

#include "financial/calendario.h"
#include "financial/forms/frm_calendario.h"

#include <QLineEdit>
#include <QPushButton>

using namespace zel::financeiro;

class CalendarioTest : public Financeiro2Test {};

TEST_F(CalendarioTest, NovaDataGravadaExistenteCarregadaEExcluida)
{
    Tfficalfin_man f;
    EXPECT_FALSE(f.b_salvar->isEnabled());
    f.me_data->setText("25/12/2026");
    f.DataExit();
    EXPECT_TRUE(f.b_salvar->isEnabled());
    EXPECT_EQ(f.e_ano->text(), "2026");
    f.e_descricao->setText("Natal");
    f.b_salvarClick();
    EXPECT_FALSE(f.b_salvar->isEnabled());   // cleared after the save
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM FINANC_CALEND WHERE DATA='2026-12-25'").toString(), "Natal");

    // an existing date: its description, and the year taken again from the date
    exec("UPDATE FINANC_CALEND SET ANO_REF=1999");
    f.me_data->setText("25/12/2026");
    f.DataExit();
    EXPECT_EQ(f.e_descricao->text(), "Natal");
    EXPECT_EQ(f.e_ano->text(), "2026");

    // the description may not be left empty
    f.e_descricao->clear();
    f.DescricaoExit();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Consistência");
    EXPECT_EQ(dialogs.lastText(), "Descrição inválida.");

    dialogs.answer(zel::ui::BtnYes);
    f.b_excluirClick();
    EXPECT_EQ(dialogs.lastText(), "Deseja excluir o registro?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FINANC_CALEND").toInt(), 0);

    // blank date: "Excluir" asks nothing
    dialogs.clear();
    f.b_novoClick();
    f.b_excluirClick();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_THROW(LerNotaCalendario("31/02/2026"), std::invalid_argument);
}

TEST_F(CalendarioTest, GravacaoEExclusaoRecusadasSaoDitasEADataFicaNaTela)
{
    exec("CREATE TRIGGER calendario_fechado BEFORE INSERT ON FINANC_CALEND FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ano fechado'");
    Tfficalfin_man f;
    f.me_data->setText("01/01/2027");
    f.DataExit();
    f.e_descricao->setText("Ano Novo");
    f.b_salvarClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Erro");
    EXPECT_TRUE(dialogs.lastText().contains("Ano fechado")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(f.b_salvar->isEnabled());   // still pending, as typed
    EXPECT_EQ(f.me_data->text(), "01/01/2027");
    EXPECT_EQ(f.e_descricao->text(), "Ano Novo");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FINANC_CALEND").toInt(), 0);

    exec("DROP TRIGGER calendario_fechado");
    exec("INSERT INTO FINANC_CALEND (DATA, DESCRICAO, ANO_REF) VALUES ('2027-04-21', 'Tiradentes', 2027)");
    exec("CREATE TRIGGER calendario_travado BEFORE DELETE ON FINANC_CALEND FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Data travada'");
    f.b_novoClick();
    f.me_data->setText("21/04/2027");
    f.DataExit();
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    f.b_excluirClick();
    EXPECT_TRUE(dialogs.lastText().contains("Data travada")) << dialogs.lastText().toStdString();
    EXPECT_EQ(f.e_descricao->text(), "Tiradentes");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FINANC_CALEND").toInt(), 1);
}

TEST_F(CalendarioTest, ImpressaoDosAnosBase)
{
    GravarNotaCalendario({QDate(2026, 1, 1), "Ano novo", 2026, false});
    GravarNotaCalendario({QDate(2025, 11, 15), "Feriado", 2025, false});
    GravarNotaCalendario({QDate(2027, 4, 21), "Tiradentes", 2027, false});
    const QVector<NotaCalendario> v = NotasDosAnos(2025, 2026);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].descricao, "Feriado");   // by date

    exec("UPDATE empresa SET nome = 'Metalúrgica Zelmora' WHERE id = 1");
    Tffcalfin_imp imp;
    int paginas = 0;
    QStringList textos;
    Tffcalfin_imp::Saida() = [&](const zel::report::Documento& d) {
        paginas = d.quantidadePaginas();
        for (const auto& p : d.paginas)
            for (const auto& i : p.itens)
                if (i.tipo == zel::report::Item::Tipo::Texto)
                    textos << i.texto;
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            zel::report::salvaPdf(d, dir + QStringLiteral("/calendario.pdf"));
    };
    imp.e_inicial->setText("2030");
    imp.e_final->setText("2031");
    imp.b_imprimirClick();
    EXPECT_EQ(dialogs.lastText(), "Não existem registros a serem impressos.");
    EXPECT_EQ(paginas, 0);
    imp.e_inicial->setText("2025");
    imp.e_final->setText("2027");
    imp.b_imprimirClick();
    Tffcalfin_imp::Saida() = nullptr;
    EXPECT_EQ(paginas, 1);
    // The page header: the company in place of the design text, the title, the day printed and
    // the page; the rows in date order; the count at the end.
    for (const QString& t : {QStringLiteral("Metalúrgica Zelmora"), QStringLiteral("Calendário financeiro"),
                             QStringLiteral("Data : ") + QDate::currentDate().toString("dd/MM/yyyy"),
                             QStringLiteral("Página : 1"), QStringLiteral("Registro(s) impresso(s) : 3")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << " in " << textos.join(" | ").toStdString();
    EXPECT_LT(textos.indexOf("Feriado"), textos.indexOf("Ano novo"));
}
