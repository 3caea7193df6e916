// The monthly tax assessment without a screen: the closing of the ICMS, ST and IPI lines, the lines
// computed from the notes and kept rows of a month, where each adjustment code counts, the month
// of a new row, the presets of the state rows, saving and deleting rows (adjustments with their
// processes and documents, in one unit of work).
#include "bloco0_fixture.h"

#include "app/base/gravar_manutencao.h"
#include "platform/dialogs/dialogs.h"
#include "sped/apuracao/apuracao_sped_fiscal.h"

using namespace zel::sped;
using zel::db::DataSet;

namespace {

class ApuracaoRegrasTest : public SpedBloco0Test {
protected:
    void SetUp() override
    {
        SpedBloco0Test::SetUp();
        empresa();
        exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5403, 'Venda ST'), (5605, 'Transferência'), "
             "(1403, 'Compra ST')");
        exec("INSERT INTO SPED_AJUSTE_APURACAO_ICMS (AAI_ID, AAI_CODIGO, AAI_DESCRICAO, AAI_UF) VALUES "
             "(1, 'SP000001', 'Outros débitos', 'SP'), (2, 'SP020001', 'Outros créditos', 'SP'), "
             "(3, 'SP040001', 'Dedução', 'SP'), (4, 'SP110001', 'Estorno de crédito ST', 'SP'), "
             "(5, 'SP920001', 'Código de outra apuração', 'SP'), (6, 'SP050001', 'Extra-apuração', 'SP'), "
             "(7, 'SP140001', 'Dedução ST', 'SP')");
    }

    // An authorised note of model 55 registered on `dia`.
    static void nota(int id, int tpnf, const QDate& dia, const QString& extemporanea = QStringLiteral("N"))
    {
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_DEMI, "
             "NFE_DATA_REGISTRO, NFE_FINNFE, NFE_EXTEPORANEA, NFE_CFOP) VALUES (:id, 'F', :tp, 10, '55', '1', :id, :dt, "
             ":dt, 1, :ext, 5102)",
             {{"id", id}, {"tp", tpnf}, {"dt", dia}, {"ext", extemporanea}});
    }
    static void itemImposto(int id, int notaId, int cfop, double icms, double st = 0, double ipi = 0)
    {
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_ICMS_VICMS, "
             "NFI_ICMS_VICMSST, NFI_IPI_VIPI, NFI_IPI_VBC, NFI_IPI_CST, NFI_CRT) VALUES (:id, :n, 1, 1, :cfop, :icms, "
             ":st, :ipi, :ipibc, '50', 3)",
             {{"id", id}, {"n", notaId}, {"cfop", cfop}, {"icms", icms}, {"st", st}, {"ipi", ipi}, {"ipibc", ipi * 10}});
    }
    static void ajusteICMS(int ano, int mes, int codigo, double valor)
    {
        exec("INSERT INTO SPED_E111 (E11_ANO, E11_MES, E11_AAI_ID, E11_VALOR) VALUES (:a, :m, :c, :v)",
             {{"a", ano}, {"m", mes}, {"c", codigo}, {"v", valor}});
    }
    static void ajusteST(const QString& uf, int ano, int mes, int codigo, double valor)
    {
        exec("INSERT INTO SPED_E220 (E220_UF, E220_ANO, E220_MES, E220_AAI_ID, E220_VALOR) VALUES (:u, :a, :m, :c, :v)",
             {{"u", uf}, {"a", ano}, {"m", mes}, {"c", codigo}, {"v", valor}});
    }

    zel::ui::ScriptedDialogs dialogs;
};

} // namespace

TEST(ApuracaoFechamento, LinhasICMSSTEIPI)
{
    struct CasoICMS {
        double debitos, creditos, anterior, deducoes, apurado, recolher, transportar;
    };
    // The last case keeps the 500.00 carried credit and adds the 50.00 of deductions that found no debt.
    const CasoICMS icms[] = {{1000, 1500, 200, 0, 0, 0, 700},
                             {1000, 300, 0, 800, 700, 0, 100},
                             {1000, 1500, 0, 50, 0, 0, 550},
                             {1000, 300, 100, 200, 600, 400, 0}};
    for (const CasoICMS& c : icms) {
        TApuracaoICMS a;
        a.VL_TOT_DEBITOS = c.debitos;
        a.VL_TOT_CREDITOS = c.creditos;
        a.VL_SLD_CREDOR_ANT = c.anterior;
        a.VL_TOT_DED = c.deducoes;
        FecharApuracaoICMS(a);
        SCOPED_TRACE(c.debitos - c.creditos);
        EXPECT_DOUBLE_EQ(a.VL_SLD_APURADO, c.apurado);
        EXPECT_DOUBLE_EQ(a.VL_ICMS_RECOLHER, c.recolher);
        EXPECT_DOUBLE_EQ(a.VL_SLD_CREDOR_TRANSPORTAR, c.transportar);
    }

    TApuracaoST st;
    st.VL_RETENCAO_ST = 300;
    st.VL_SLD_CRED_ANT_ST = 100;
    FecharApuracaoST(st);
    EXPECT_DOUBLE_EQ(st.VL_SLD_DEV_ANT_ST, 200);
    EXPECT_DOUBLE_EQ(st.VL_ICMS_RECOL_ST, 200);
    st.VL_DEDUCOES_ST = 250;
    FecharApuracaoST(st);
    EXPECT_DOUBLE_EQ(st.VL_SLD_DEV_ANT_ST, 200);
    EXPECT_DOUBLE_EQ(st.VL_ICMS_RECOL_ST, 0);   // never negative: the 50.00 is carried
    EXPECT_DOUBLE_EQ(st.VL_SLD_CRED_ST_TRANSPORTAR, 50);

    TApuracaoIPI ipi;
    ipi.VL_SD_ANT_IPI = 100;
    ipi.VL_DEB_IPI = 50;
    ipi.VL_CRED_IPI = 20;
    FecharApuracaoIPI(ipi);
    EXPECT_DOUBLE_EQ(ipi.VL_SC_IPI, 70);
    EXPECT_DOUBLE_EQ(ipi.VL_SD_IPI, 0);
    ipi.VL_DEB_IPI = 200;
    FecharApuracaoIPI(ipi);
    EXPECT_DOUBLE_EQ(ipi.VL_SC_IPI, 0);
    EXPECT_DOUBLE_EQ(ipi.VL_SD_IPI, 80);
}

TEST(ApuracaoFechamento, PeriodoDoMes)
{
    const TPeriodoApuracao p = PeriodoApuracao(2, 2017);
    EXPECT_EQ(p.Referencia, "Março/2017");
    EXPECT_EQ(p.FDataInicial, QDateTime(QDate(2017, 3, 1), QTime(0, 0)));
    EXPECT_EQ(p.FDataFinal, QDateTime(QDate(2017, 3, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(p.Ano(), 2017);
    EXPECT_EQ(p.Mes(), 3);
    EXPECT_FALSE(PeriodoApuracao(-1, 2017).valido());
    EXPECT_EQ(PeriodoApuracao(1, 2024).FDataFinal.date(), QDate(2024, 2, 29));
}

TEST_F(ApuracaoRegrasTest, CalculaOMesDasNotasEDasLinhasGuardadas)
{
    // March 2026: an exit of 1000.00 ICMS registered on the last day, an entry of 300.00, a
    // transfer (CFOP 5605) and an extemporaneous exit that count only as DEB_ESP, and April's
    // exit that stays out.
    nota(1, 1, QDate(2026, 3, 31));
    itemImposto(1, 1, 5102, 1000, 0, 30);
    nota(2, 0, QDate(2026, 3, 5));
    itemImposto(2, 2, 1102, 300, 0, 0);
    nota(3, 1, QDate(2026, 3, 6));
    itemImposto(3, 3, 5605, 77);
    nota(4, 1, QDate(2026, 3, 7), "S");
    itemImposto(4, 4, 5102, 40);
    nota(5, 1, QDate(2026, 4, 1));
    itemImposto(5, 5, 5102, 999);
    // ST retained on an exit to SP.
    nota(6, 1, QDate(2026, 3, 8));
    itemImposto(6, 6, 5403, 0, 300);
    exec("INSERT INTO SPED_E110 (E10_ANO, E10_MES, E10_VALOR) VALUES (2026, 3, 150), (2026, 2, 999)");
    ajusteICMS(2026, 3, 1, 20);    // 04
    ajusteICMS(2026, 3, 2, 70);    // 08
    ajusteICMS(2026, 3, 3, 100);   // 12
    ajusteICMS(2026, 3, 4, 11);    // an ST code: never in E110
    ajusteICMS(2026, 3, 5, 13);    // third character neither "0" nor "1": nowhere
    ajusteICMS(2026, 3, 6, 5);     // 15
    exec("INSERT INTO SPED_E210 (E210_UF, E210_ANO, E210_MES, E210_VALOR) VALUES ('SP', 2026, 3, 100)");
    ajusteST("SP", 2026, 3, 4, 25);   // VL_OUT_DEB_ST
    ajusteST("SP", 2026, 3, 2, 9);    // an ICMS code: never in E210
    ajusteST("SP", 2026, 3, 7, 250);  // VL_DEDUCOES_ST
    exec("INSERT INTO SPED_E510 (E510_ANO, E510_MES, E510_VALOR) VALUES (2026, 3, 100)");

    TApuracaoSPEDFiscal a;
    a.Selecionar(2, 2026);
    EXPECT_EQ(a.Periodo.Referencia, "Março/2026");
    EXPECT_DOUBLE_EQ(a.ICMS.VL_TOT_DEBITOS, 1000);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_TOT_AJ_DEBITOS, 20);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_TOT_CREDITOS, 300);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_TOT_AJ_CREDITOS, 70);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_SLD_CREDOR_ANT, 150);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_SLD_APURADO, 500);   // 1000 + 20 - 300 - 70 - 150
    EXPECT_DOUBLE_EQ(a.ICMS.VL_TOT_DED, 100);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_ICMS_RECOLHER, 400);
    EXPECT_DOUBLE_EQ(a.ICMS.VL_SLD_CREDOR_TRANSPORTAR, 0);
    EXPECT_DOUBLE_EQ(a.ICMS.DEB_ESP, 45);

    ASSERT_EQ(a.cdsE210->recordCount(), 1);
    a.cdsE210->first();
    EXPECT_EQ(a.cdsE210->value("UF").toString(), "SP");
    EXPECT_EQ(a.cdsE210->value("Ano").toInt(), 2026);
    EXPECT_EQ(a.cdsE210->value("Mes").toInt(), 3);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_RETENCAO_ST").toDouble(), 300);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_SLD_CRED_ANT_ST").toDouble(), 100);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_OUT_DEB_ST").toDouble(), 25);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_OUT_CRED_ST").toDouble(), 0);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_SLD_DEV_ANT_ST").toDouble(), 225);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_DEDUCOES_ST").toDouble(), 250);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_ICMS_RECOL_ST").toDouble(), 0);
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_SLD_CRED_ST_TRANSPORTAR").toDouble(), 25);
    // The state's adjustments follow the grid's row.
    EXPECT_EQ(a.Lista(TListaApuracao::E220)->recordCount(), 3);

    EXPECT_DOUBLE_EQ(a.IPI.VL_SD_ANT_IPI, 100);
    EXPECT_DOUBLE_EQ(a.IPI.VL_DEB_IPI, 30);
    EXPECT_DOUBLE_EQ(a.IPI.VL_SC_IPI, 70);

    // Lists of the month only.
    EXPECT_EQ(a.Lista(TListaApuracao::E110)->recordCount(), 1);
    EXPECT_EQ(a.Lista(TListaApuracao::E111)->recordCount(), 6);
    EXPECT_EQ(a.Lista(TListaApuracao::E210)->recordCount(), 1);
    EXPECT_EQ(a.Lista(TListaApuracao::E510)->recordCount(), 1);

    // A month without ST documents has an empty grid and no state lists.
    a.Selecionar(4, 2026);
    EXPECT_TRUE(a.cdsE210->isEmpty());
    EXPECT_FALSE(a.Lista(TListaApuracao::E220)->active());
    EXPECT_DOUBLE_EQ(a.ICMS.VL_TOT_DEBITOS, 0);
}

TEST_F(ApuracaoRegrasTest, NovoPedeOMesEGuardaOsRegistrosNoMes)
{
    TApuracaoSPEDFiscal a;
    EXPECT_EQ(a.PrepararNovo(TListaApuracao::E110), nullptr);
    EXPECT_EQ(dialogs.lastText(), "A referência é de preenchimento obrigatório!");
    EXPECT_EQ(a.PrepararEdicao(TListaApuracao::E111), nullptr);   // nothing listed yet

    a.Selecionar(2, 2017);
    DataSet* e110 = a.PrepararNovo(TListaApuracao::E110);
    ASSERT_NE(e110, nullptr);
    e110->setValue("E10_VALOR", 200);
    GravarManutencao(*e110, true, {});
    EXPECT_GT(e110->value("E10_ID").toInt(), 0);   // numbered by the database
    EXPECT_EQ(scalar("SELECT CONCAT(E10_ANO, '/', E10_MES, '=', E10_VALOR) FROM SPED_E110").toString(),
              "2017/3=200.00");

    DataSet* e530 = a.PrepararNovo(TListaApuracao::E530);
    ASSERT_NE(e530, nullptr);
    EXPECT_TRUE(e530->field("E530_AIP_ID").required());
    EXPECT_EQ(e530->field("E530_AIP_ID").displayLabel(), "Identificador Ajuste");
    EXPECT_TRUE(e530->field("E530_DESCR_AJ").required());
    EXPECT_EQ(e530->value("E530_ANO").toInt(), 2017);
    EXPECT_EQ(e530->value("E530_MES").toInt(), 3);
    e530->cancel();

    // Editing opens the maintenance row of the list's selection.
    a.RecarregarLista(TListaApuracao::E110);
    DataSet* ed = a.PrepararEdicao(TListaApuracao::E110);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->state(), DataSet::State::Edit);
    ed->setValue("E10_VALOR", 250);
    GravarManutencao(*ed, true, {});
    EXPECT_DOUBLE_EQ(scalar("SELECT E10_VALOR FROM SPED_E110").toDouble(), 250);
}

// "Novo" on the ST adjustments and obligations files the row under the state, year and month of
// the ST assessment being edited (the grid's row), whatever the balance list shows; the saved row
// is then in that state's lists. Without an ST assessment in the month there is nothing to file
// it under: refused with the reason, nothing kept.
TEST_F(ApuracaoRegrasTest, LinhasDeEstadoTomamOEstadoDaApuracaoEmEdicao)
{
    exec("INSERT INTO SPED_OBRIGACAO_ICMS_RECOLHER (SIR_ID, SIR_CODIGO, SIR_DESCRICAO, SIR_UF) VALUES "
         "(1, '000', 'ICMS ST a recolher', 'MG')");
    TApuracaoSPEDFiscal a;
    a.Selecionar(2, 2026);
    for (TListaApuracao l : {TListaApuracao::E220, TListaApuracao::E250}) {
        dialogs.clear();
        EXPECT_EQ(a.PrepararNovo(l), nullptr);
        EXPECT_EQ(dialogs.texts(), QStringList{TApuracaoSPEDFiscal::MsgSemApuracaoST()});
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E250").toInt(), 0);

    // ST retained on exits to SP (participant 10) and to MG (participant 11); an SP balance row.
    nota(1, 1, QDate(2026, 3, 8));
    itemImposto(1, 1, 5403, 0, 300);
    nota(2, 1, QDate(2026, 3, 9));
    exec("UPDATE NOTA_FISCAL SET NFE_PRT_ID = 11 WHERE NFE_ID = 2");
    itemImposto(2, 2, 5403, 0, 40);
    exec("INSERT INTO SPED_E210 (E210_UF, E210_ANO, E210_MES, E210_VALOR) VALUES ('SP', 2026, 3, 1)");
    a.Selecionar(2, 2026);
    ASSERT_EQ(a.cdsE210->recordCount(), 2);
    ASSERT_TRUE(a.Lista(TListaApuracao::E210)->locate("E210_UF", "SP"));
    ASSERT_TRUE(a.cdsE210->locate("UF", "MG"));
    a.CarregarListasST();

    DataSet* e220 = a.PrepararNovo(TListaApuracao::E220);
    ASSERT_NE(e220, nullptr);
    EXPECT_EQ(e220->value("E220_UF").toString(), "MG");
    EXPECT_EQ(e220->value("E220_ANO").toInt(), 2026);
    EXPECT_EQ(e220->value("E220_MES").toInt(), 3);
    e220->cancel();

    DataSet* e250 = a.PrepararNovo(TListaApuracao::E250);
    ASSERT_NE(e250, nullptr);
    EXPECT_EQ(e250->value("E250_UF").toString(), "MG");
    EXPECT_EQ(e250->value("E250_ANO").toInt(), 2026);
    EXPECT_EQ(e250->value("E250_MES").toInt(), 3);
    e250->setValue("E250_SIR_ID", 1);
    e250->setValue("E250_VALOR", 40);
    GravarManutencao(*e250, true, {});
    a.RecarregarLista(TListaApuracao::E250);
    DataSet* lista = a.Lista(TListaApuracao::E250);
    ASSERT_EQ(lista->recordCount(), 1);
    EXPECT_EQ(lista->value("E250_UF").toString(), "MG");

    // "Excluir" on the balance list removes the row selected there.
    ASSERT_TRUE(a.Excluir(TListaApuracao::E210));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E210").toInt(), 0);
}

// A party without a state has no ST assessment of its own: its notes are left out of every
// state's and the user is told which party, by name, when the month is chosen.
TEST_F(ApuracaoRegrasTest, ParticipanteSemEstadoFicaForaDaApuracaoSTEAvisado)
{
    nota(1, 1, QDate(2026, 3, 8));
    itemImposto(1, 1, 5403, 0, 300);
    nota(2, 1, QDate(2026, 3, 9));
    exec("UPDATE NOTA_FISCAL SET NFE_PRT_ID = 13 WHERE NFE_ID = 2");   // the seller: no address at all
    itemImposto(2, 2, 5403, 0, 40);
    TApuracaoSPEDFiscal a;
    a.Selecionar(2, 2026);
    ASSERT_EQ(a.cdsE210->recordCount(), 1);
    a.cdsE210->first();
    EXPECT_EQ(a.cdsE210->value("UF").toString(), "SP");
    EXPECT_DOUBLE_EQ(a.cdsE210->value("VL_RETENCAO_ST").toDouble(), 300);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_TRUE(dialogs.lastText().contains("13 - Vendedora")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("40,00")) << dialogs.lastText().toStdString();
}

TEST_F(ApuracaoRegrasTest, ExcluiAjusteComProcessosEDocumentosNumaUnidade)
{
    ajusteICMS(2026, 3, 1, 10);
    const int id = scalar("SELECT E11_ID FROM SPED_E111").toInt();
    exec("INSERT INTO SPED_E112 (E12_E11_ID, E12_PROCESSO) VALUES (:id, 'P1')", {{"id", id}});
    exec("INSERT INTO SPED_E113 (E13_E11_ID, E13_COD_MOD) VALUES (:id, '55')", {{"id", id}});
    TApuracaoSPEDFiscal a;
    a.Selecionar(2, 2026);

    // "No" keeps the row.
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_FALSE(a.Excluir(TListaApuracao::E111));
    EXPECT_EQ(dialogs.lastText(), "Você deseja excluir este registro?");
    EXPECT_EQ(dialogs.shown().back().caption, "Excluir Registro");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E111").toInt(), 1);

    // A failing delete leaves everything in place and says why.
    COMO_ADMINISTRADOR("RENAME TABLE SPED_E113 TO SPED_E113_FORA");
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_THROW(a.Excluir(TListaApuracao::E111), zel::ui::SilentAbort);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível excluir o Ajuste/Benefício/Incentivo. Motivo: "))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E111").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E112").toInt(), 1);
    COMO_ADMINISTRADOR("RENAME TABLE SPED_E113_FORA TO SPED_E113");

    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(a.Excluir(TListaApuracao::E111));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E111").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E112").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E113").toInt(), 0);
    EXPECT_TRUE(a.Lista(TListaApuracao::E111)->isEmpty());

    // The ST adjustment goes with its processes and documents too, without a question.
    ajusteST("SP", 2026, 3, 4, 5);
    const int st = scalar("SELECT E220_ID FROM SPED_E220").toInt();
    exec("INSERT INTO SPED_E230 (E230_E220_ID) VALUES (:id)", {{"id", st}});
    exec("INSERT INTO SPED_E240 (E240_E220_ID) VALUES (:id)", {{"id", st}});
    ExcluirAjusteST(st);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E220").toInt() + scalar("SELECT COUNT(*) FROM SPED_E230").toInt() +
                  scalar("SELECT COUNT(*) FROM SPED_E240").toInt(),
              0);
}

TEST_F(ApuracaoRegrasTest, FilhosSoDebaixoDeUmAjusteGravado)
{
    TApuracaoSPEDFiscal a;
    a.Selecionar(2, 2026);
    DataSet* novo = a.PrepararNovo(TListaApuracao::E111);
    ASSERT_NE(novo, nullptr);
    EXPECT_EQ(TApuracaoSPEDFiscal::PrepararNovoFilho(TFilhoApuracao::E112, novo), nullptr);
    novo->setValue("E11_AAI_ID", 1);
    novo->setValue("E11_VALOR", 10);
    GravarManutencao(*novo, true, {});
    a.RecarregarLista(TListaApuracao::E111);

    DataSet* pai = a.PrepararEdicao(TListaApuracao::E111);
    ASSERT_NE(pai, nullptr);
    DataSet* processo = TApuracaoSPEDFiscal::PrepararNovoFilho(TFilhoApuracao::E112, pai);
    ASSERT_NE(processo, nullptr);
    EXPECT_EQ(processo->value("E12_E11_ID").toInt(), pai->value("E11_ID").toInt());
    processo->setValue("E12_PROCESSO", "Proc. 1");
    GravarManutencao(*processo, true, {});
    TApuracaoSPEDFiscal::CarregarFilhos(TFilhoApuracao::E112, pai);
    EXPECT_EQ(TApuracaoSPEDFiscal::ListaFilho(TFilhoApuracao::E112)->recordCount(), 1);
    ASSERT_TRUE(TApuracaoSPEDFiscal::ExcluirFilho(TFilhoApuracao::E112));
    EXPECT_TRUE(TApuracaoSPEDFiscal::ListaFilho(TFilhoApuracao::E112)->isEmpty());
    pai->cancel();
}
