#include "nota_fixture.h"

#include "fiscal/item_padrao.h"

using zel::db::DataSet;

TEST_F(NotaFiscalTest, StateListHoldsTheTwentySevenUnitsWithTheirCodes)
{
    auto& dm = DMManutencaoFiscal();
    const DataSet& e = *dm.cdsEstado;
    ASSERT_EQ(e.recordCount(), 27);
    EXPECT_EQ(e.valueAt(0, "Descricao").toString(), "AC");
    EXPECT_EQ(e.valueAt(26, "Descricao").toString(), "TO");
    QStringList ordem;
    for (int r = 0; r < e.recordCount(); ++r)
        ordem << e.valueAt(r, "Descricao").toString();
    EXPECT_EQ(ordem.join(","), "AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO");
    const std::pair<const char*, int> casos[] = {{"SP", 35}, {"TO", 17}, {"AC", 12}, {"DF", 53}, {"mg", 31}, {"XX", -1},
                                                 {"", -1}};
    for (const auto& [sigla, codigo] : casos)
        EXPECT_EQ(dm.GetCodigoEstado(sigla), codigo) << sigla;
}

TEST_F(NotaFiscalTest, CompanyLookups)
{
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetCRT(), 1);   // no company row
    EXPECT_EQ(dm.GetEmpresaCNPJ(), "");
    EXPECT_EQ(dm.GetEmpresaUF(), "");
    EXPECT_TRUE(dm.GetEmpresa()->isEmpty());
    empresa(3);
    EXPECT_EQ(dm.GetCRT(), 3);
    EXPECT_EQ(dm.GetEmpresaCNPJ(), "11.111.111/0001-91");
    EXPECT_EQ(dm.GetEmpresaUF(), "SP");
    auto e = dm.GetEmpresa();
    ASSERT_EQ(e->recordCount(), 1);
    EXPECT_EQ(e->value("EMP_UF").toString(), "SP");
    EXPECT_EQ(e->value("EMP_CODIGO_MUNICIPIO").toString(), "3509502");
    EXPECT_EQ(e->value("EMP_NOME").toString(), "Zelmora Ind. Ltda");
    EXPECT_EQ(e->value("EMP_BAIXA_PEDIDO").toString(), "S");   // orders may be closed by hand unless set
    exec("UPDATE empresa SET EMP_CRT = NULL");
    EXPECT_EQ(dm.GetCRT(), 1);
}

TEST_F(NotaFiscalTest, ParticipantIndicatorFromStateAndCountry)
{
    empresa();
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetParticipanteIndicador(10), 1);    // same state
    EXPECT_EQ(dm.GetParticipanteIndicador(11), 2);    // MG
    EXPECT_EQ(dm.GetParticipanteIndicador(12), 3);    // abroad, though its city is in SP
    EXPECT_EQ(dm.GetParticipanteIndicador(13), 1);    // no address
    EXPECT_EQ(dm.GetParticipanteIndicador(999), -1);  // missing
}

TEST_F(NotaFiscalTest, LastValueOfAnAuthorisedItem)
{
    struct Caso {
        const char* nome;
        QString status;
        QVariant quantidade, fator, unidade;
        double total, unitario;
    };
    const Caso casos[] = {
        {"converted unit", "F", 4.0, 2.5, "CX", 100.0, 10.0},
        {"no conversion unit", "F", 4.0, 2.5, QVariant(), 100.0, 25.0},
        {"quantity zero", "F", 0.0, QVariant(), QVariant(), 100.0, 100.0},
        {"quantity empty", "F", QVariant(), QVariant(), QVariant(), 100.0, 100.0},
        {"converted, factor empty", "F", 4.0, QVariant(), "CX", 100.0, 25.0},
        {"converted, quantity zero", "F", 0.0, 2.0, "CX", 100.0, 0.0},
        {"open note", "A", 4.0, QVariant(), QVariant(), 0.0, 0.0},
    };
    auto& dm = DMManutencaoFiscal();
    int id = 0;
    for (const Caso& c : casos) {
        ++id;
        nota(id, c.status, 1);
        item(id, id, 1, 1,
             {{"NFI_VPROD", 100.0}, {"NFI_QCOM", c.quantidade}, {"NFI_FATOR_CONVERSAO", c.fator},
              {"NFI_UNIDADE_CONVERSAO", c.unidade}});
        EXPECT_NEAR(dm.GetValorTotalUltimo(1, 1, id), c.total, 1e-9) << c.nome;
        EXPECT_NEAR(dm.GetValorUltimo(1, 1, id), c.unitario, 1e-9) << c.nome;
        // Another product, another direction: nothing.
        EXPECT_EQ(dm.GetValorUltimo(2, 1, id), 0.0) << c.nome;
        EXPECT_EQ(dm.GetValorTotalUltimo(1, 0, id), 0.0) << c.nome;
    }
}

TEST_F(NotaFiscalTest, ParameterReadersFallBackWithoutARow)
{
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetParametroNotaFiscalClassificacao(), "T");
    EXPECT_EQ(dm.GetParametroNotaFiscalCFOP(), "C");
    EXPECT_EQ(dm.GetParametroNotaFiscalImportacaoTipo(), "R");
    EXPECT_TRUE(dm.GetParametros()->isEmpty());
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CLASSIFICACAO_VALOR, PNF_TIPO_CFOP, PNF_IMPORTACAO_TIPO) "
         "VALUES (1, 'I', 'P', 'A')");
    EXPECT_EQ(dm.GetParametroNotaFiscalClassificacao(), "I");
    EXPECT_EQ(dm.GetParametroNotaFiscalCFOP(), "P");
    EXPECT_EQ(dm.GetParametroNotaFiscalImportacaoTipo(), "A");
}

TEST_F(NotaFiscalTest, NoteLookupsAndSums)
{
    auto& dm = DMManutencaoFiscal();
    nota(1);
    EXPECT_EQ(dm.GetProximoItemNotaFiscal(1), 1);
    EXPECT_EQ(dm.GetProximaSequenciaCartaCorrecao(1), 1);
    auto total = dm.GetTotalNFE(1);
    ASSERT_EQ(total->recordCount(), 1);
    EXPECT_FALSE(total->field("VALOR_TOTAL").isNull());
    EXPECT_EQ(total->value("VALOR_TOTAL").toDouble(), 0.0);
    auto fin = dm.GetFinanceiroNFE(1);
    ASSERT_EQ(fin->recordCount(), 1);
    EXPECT_EQ(fin->value("VALOR").toDouble(), 0.0);
    EXPECT_FALSE(dm.GetNotaFiscalPossuiImportacao(1));

    item(1, 1, 1, 1, {{"NFI_VPROD", 50.0}, {"NFI_VNI_ID", 77}});
    item(2, 1, 4, 1, {{"NFI_VPROD", 25.0}, {"NFI_VDESC", 5.0}});
    EXPECT_EQ(dm.GetProximoItemNotaFiscal(1), 5);
    EXPECT_TRUE(dm.GetNotaFiscalPossuiImportacao(1));
    EXPECT_DOUBLE_EQ(dm.GetTotalNFE(1)->value("VALOR_TOTAL").toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(dm.GetTotalICMS(1)->value("NFI_TOTAL_ICMS").toDouble(), 70.0);

    exec("INSERT INTO contas_pagar_receber (id, CPR_NFE_ID, tipo) VALUES (1, 1, 'receita')");
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, valor, vencimento) VALUES "
         "(5, 1, 2, 40.00, '2026-04-10'), (6, 1, 1, 30.00, '2026-03-10')");
    EXPECT_DOUBLE_EQ(dm.GetFinanceiroNFE(1)->value("VALOR").toDouble(), 70.0);
    auto dup = dm.GetFinanceiroNFEDuplicatas(1);
    ASSERT_EQ(dup->recordCount(), 2);
    EXPECT_EQ(dup->valueAt(0, "numero").toInt(), 1);
    EXPECT_DOUBLE_EQ(dup->valueAt(1, "VALOR").toDouble(), 40.0);

    EXPECT_EQ(dm.GetProdutoAtualizarEstoque(3), "N");
    EXPECT_EQ(dm.GetProdutoAtualizarEstoque(999), "S");
    EXPECT_EQ(dm.GetProduto(2)->value("nome").toString(), "Remédio");
    EXPECT_EQ(dm.GetNotaFiscal(1)->value("PRT_NOME").toString(), "Cliente SP Ltda");
    EXPECT_EQ(dm.GetParticipante(11)->value("PRT_ESTADO").toString(), "MG");

    exec("INSERT INTO transportadoras (codigo, nome, razaosocial, cgccpf, id_municipio) VALUES "
         "(3, 'Transp', 'Transportes S.A.', '22333444000155', 2)");
    auto t = dm.GetTransportadora(3);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->value("PRT_FANTASIA").toString(), "Transportes S.A.");
    EXPECT_EQ(t->value("PRT_MUNICIPIO").toString(), "Uberlândia");
    EXPECT_EQ(t->value("PRT_ESTADO").toString(), "MG");
}

TEST_F(NotaFiscalTest, NamedValuesOfTheItemDefaultsTarget)
{
    QVariantMap params;
    zel::fiscal::DestinoParametros consulta(params);
    TDMManutencaoFiscal::DefinirValorCampo(consulta, "NFI_CFOP", 5102);
    EXPECT_EQ(TDMManutencaoFiscal::LerValorCampo(consulta, "NFI_CFOP").toInt(), 5102);
    EXPECT_EQ(params.value("NFI_CFOP").toInt(), 5102);

    nota(1);
    item(1, 1, 1);
    DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
    i.setParam("NFI_ID", 1);
    i.close();
    i.open();
    i.edit();
    zel::fiscal::DestinoDataSet cds(i);
    TDMManutencaoFiscal::DefinirValorCampo(cds, "NFI_CFOP", 1102);
    EXPECT_EQ(TDMManutencaoFiscal::LerValorCampo(cds, "NFI_CFOP").toInt(), 1102);
    i.post();
    EXPECT_EQ(scalar("SELECT NFI_CFOP FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 1").toInt(), 1102);
}
