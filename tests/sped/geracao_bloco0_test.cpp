// Block 0 filled from the fiscal tables for one month: company, accountant, participants, units,
// items and their traded units, by profile.
#include "bloco0_fixture.h"

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/conversores_bloco_0.h"
#include "sped/geracao/geracao_bloco_0.h"

namespace geracao_bloco0_test {

TParametrosGeracao marco(const char* perfil = "A")
{
    TParametrosGeracao p;
    p.DataInicial = QDate(2026, 3, 1);
    p.DataFinal = QDate(2026, 3, 31);
    p.Perfil = QLatin1String(perfil);
    return p;
}

template <class L, class F>
QStringList campos(const L& lista, F campo)
{
    QStringList s;
    for (const auto* r : lista)
        s << campo(*r);
    return s;
}

TEST_F(SpedBloco0Test, EmpresaContadorParticipantesUnidadesEItensDoMes)
{
    mes();
    TVorqSPEDFiscal sped;
    TOpcoesBloco0 opcoes;
    opcoes.Finalidade = 1;
    opcoes.Atividade = 1;
    GerarBloco0(sped, marco(), opcoes);
    TBloco_0& b = sped.Bloco_0();

    const TRegistro0000& r0 = *b.Registro0000();
    EXPECT_EQ(r0.COD_VER, vlVersao110);
    EXPECT_EQ(r0.COD_FIN, raSubstituto);
    EXPECT_EQ(r0.NOME, "Zelmora Ind. Ltda");
    EXPECT_EQ(r0.CNPJ, "11111111000191");
    EXPECT_TRUE(r0.CPF.isEmpty());
    EXPECT_EQ(r0.UF, "SP");
    EXPECT_EQ(r0.IE, "244100011018");
    EXPECT_EQ(r0.COD_MUN, 3509502);
    EXPECT_EQ(r0.IM, "12345");
    EXPECT_EQ(r0.IND_PERFIL, pfPerfilA);
    EXPECT_EQ(r0.IND_ATIV, atOutros);
    EXPECT_EQ(b.Registro0001()->IND_MOV, imComDados);

    const TRegistro0005& r5 = *b.Registro0001()->Registro0005();
    EXPECT_EQ(r5.FANTASIA, "Zelmora");
    EXPECT_EQ(r5.CEP, "13010100");
    EXPECT_EQ(r5.ENDERECO, "Av. Central");
    EXPECT_EQ(r5.NUM, "100");
    EXPECT_EQ(r5.COMPL, "Sala 2");
    EXPECT_EQ(r5.BAIRRO, "Centro");
    EXPECT_EQ(r5.FONE, "1932321000");
    EXPECT_TRUE(r5.FAX.isEmpty()); // the company keeps a phone and no fax: never the phone again
    EXPECT_EQ(r5.EMAIL, "fiscal@zelmora.com.br");

    const TRegistro0100& c = *b.Registro0001()->Registro0100();
    EXPECT_EQ(c.NOME, "Ana Contadora");
    EXPECT_EQ(c.CPF, "52998224725");
    EXPECT_TRUE(c.CNPJ.isEmpty());
    EXPECT_EQ(c.CRC, "1SP123456");
    EXPECT_EQ(c.CEP, "13025000");
    EXPECT_EQ(c.ENDERECO, "Rua do Contador");
    EXPECT_EQ(c.FONE, "1933334444");   // DDD and number, digits only, as 0005's (a marked mobile would pass 11)
    EXPECT_TRUE(c.FAX.isEmpty());
    EXPECT_EQ(c.EMAIL, "ana@contab.com.br");
    EXPECT_EQ(c.COD_MUN, 3509502);

    // The cancelled note's participant counts; the April note's product does not.
    auto& p = b.Registro0001()->Registro0150();
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[0]->COD_PART, "10");
    EXPECT_EQ(p[0]->NOME, "Cliente SP Ltda");
    EXPECT_EQ(p[0]->CNPJ, "11222333000181");
    EXPECT_TRUE(p[0]->CPF.isEmpty());
    EXPECT_EQ(p[0]->COD_PAIS, "1058");
    EXPECT_EQ(p[0]->COD_MUN, 3509502);
    EXPECT_EQ(p[0]->ENDERECO, "Rua A");
    EXPECT_EQ(p[1]->CPF, "12345678909");
    EXPECT_TRUE(p[1]->CNPJ.isEmpty());
    EXPECT_EQ(p[1]->COD_MUN, 3170206);
    EXPECT_EQ(p[2]->COD_PART, "12");
    EXPECT_EQ(p[2]->COD_MUN, 9999999);
    EXPECT_EQ(p[2]->COD_PAIS, "0639");

    auto& u = b.Registro0001()->Registro0190();
    EXPECT_EQ(campos(u, [](const TRegistro0190& r) { return r.UNID; }), (QStringList{"CX", "H", "KG", "UN"}));
    EXPECT_EQ(campos(u, [](const TRegistro0190& r) { return r.DESCR; }),
              (QStringList{"Caixa", "Hora", "Quilograma", "Unidade"}));

    auto& i = b.Registro0001()->Registro0200();
    ASSERT_EQ(i.Count(), 2);
    const TRegistro0200& parafuso = *i[0];
    EXPECT_EQ(parafuso.COD_ITEM, "1");
    EXPECT_EQ(parafuso.DESCR_ITEM, "Parafuso");
    EXPECT_EQ(parafuso.COD_BARRA, "7891234567895");
    EXPECT_EQ(parafuso.UNID_INV, "UN");
    EXPECT_EQ(parafuso.TIPO_ITEM, tiMercadoriaRevenda);
    EXPECT_EQ(parafuso.COD_NCM, "73181500");
    EXPECT_EQ(parafuso.COD_GEN, "73"); // the NCM's chapter
    EXPECT_EQ(parafuso.CEST, "1006000");   // its seven digits, however typed
    ASSERT_TRUE(parafuso.ALIQ_ICMS.has_value());
    EXPECT_DOUBLE_EQ(*parafuso.ALIQ_ICMS, 18.0);
    ASSERT_EQ(parafuso.Registro0220().Count(), 1);
    EXPECT_EQ(parafuso.Registro0220()[0]->UNID_CONV, "CX");
    EXPECT_DOUBLE_EQ(parafuso.Registro0220()[0]->FAT_CONV, 12.0);
    const TRegistro0200& remedio = *i[1];
    EXPECT_EQ(remedio.UNID_INV, "KG");
    EXPECT_EQ(remedio.TIPO_ITEM, tiProdutoAcabado);
    // Without a rate kept the field is still set, to 0.
    ASSERT_TRUE(remedio.ALIQ_ICMS.has_value());
    EXPECT_DOUBLE_EQ(*remedio.ALIQ_ICMS, 0.0);
    EXPECT_EQ(remedio.Registro0220().Count(), 0);
    EXPECT_TRUE(remedio.CEST.isEmpty());
}

// A supplier opened since July 2026 is listed with its CNPJ as written, letters kept.
TEST_F(SpedBloco0Test, ParticipanteComCNPJAlfanumerico)
{
    mes();
    exec("UPDATE clientes_fornecedores_colaboradores SET cnpj_cpf = '12.ABC.345/01DE-35' WHERE id = 10");
    TVorqSPEDFiscal sped;
    GerarBloco0(sped, marco(), TOpcoesBloco0());
    auto& p = sped.Bloco_0().Registro0001()->Registro0150();
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[0]->COD_PART, "10");
    EXPECT_EQ(p[0]->CNPJ, "12ABC34501DE35");
    EXPECT_TRUE(p[0]->CPF.isEmpty());
}

TEST_F(SpedBloco0Test, PerfilCSemContadorNemItens)
{
    mes();
    TVorqSPEDFiscal sped;
    GerarBloco0(sped, marco("C"), {});
    TBloco_0& b = sped.Bloco_0();
    EXPECT_EQ(b.Registro0000()->IND_PERFIL, pfPerfilC);
    EXPECT_TRUE(b.Registro0001()->Registro0100()->NOME.isEmpty());
    EXPECT_EQ(b.Registro0001()->Registro0150().Count(), 3);
    EXPECT_EQ(b.Registro0001()->Registro0200().Count(), 0);
    EXPECT_FALSE(b.Registro0001()->Registro0190().LocalizaRegistro("CX"));
}

TEST_F(SpedBloco0Test, SegundoCliqueNaoRepeteRegistros)
{
    mes();
    TVorqSPEDFiscal sped;
    GerarBloco0(sped, marco(), {});
    GerarBloco0(sped, marco(), {});
    const TRegistro0001& r = *sped.Bloco_0().Registro0001();
    EXPECT_EQ(sped.Bloco_0().Registro0001()->Registro0150().Count(), 3);
    EXPECT_EQ(sped.Bloco_0().Registro0001()->Registro0190().Count(), 4);
    EXPECT_EQ(sped.Bloco_0().Registro0001()->Registro0200().Count(), 2);
    EXPECT_EQ(r.IND_MOV, imComDados);
}

TEST_F(SpedBloco0Test, MesSemMovimentoNemAjustes)
{
    mes();
    TVorqSPEDFiscal sped;
    TParametrosGeracao p = marco();
    p.DataInicial = QDate(2026, 1, 1);
    p.DataFinal = QDate(2026, 1, 31);
    GerarBloco0(sped, p, {});
    const TBloco_0& b = sped.Bloco_0();
    EXPECT_EQ(b.Registro0001()->IND_MOV, imSemDados);
    EXPECT_EQ(b.Registro0001()->Registro0150().Count(), 0);
    EXPECT_EQ(b.Registro0001()->Registro0190().Count(), 0);
    EXPECT_EQ(b.Registro0001()->Registro0200().Count(), 0);
    // The company is there all the same.
    EXPECT_EQ(b.Registro0000()->NOME, "Zelmora Ind. Ltda");
}

// The company's own CNPJ with letters is refused by name before any record is made, never written
// as its digits in record 0000.
TEST_F(SpedBloco0Test, CNPJDaEmpresaComLetrasRecusado)
{
    mes();
    exec("UPDATE empresa SET cnpj = '12.ABC.345/01DE-35'");
    TVorqSPEDFiscal sped;
    try {
        GerarBloco0(sped, marco(), {});
        ADD_FAILURE() << "record 0000 written";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("EFD ICMS/IPI, registro 0000: o CNPJ da empresa (12.ABC.345/01DE-35) tem letras, e o "
                                 "programa ainda não emite documentos para um CNPJ com letras."));
    }
}

TEST_F(SpedBloco0Test, CodigoDeMunicipioQueNaoENumeroInterrompe)
{
    mes();
    exec("UPDATE cidades SET ibge = '35O9502' WHERE id = 1");
    TVorqSPEDFiscal sped;
    EXPECT_THROW(GerarBloco0(sped, marco(), {}), std::invalid_argument);
}

// The layout versions the program writes are "001" to "011" (or 1 to 11); any other number, or
// none at all, is refused with the versions it writes, before any record is made, never taken as
// "001".
TEST_F(SpedBloco0Test, VersaoDoLeiauteForaDasGeradasRecusada)
{
    const std::pair<const char*, TVorqCodVer> aceitas[] = {
        {"001", vlVersao100}, {"1", vlVersao100}, {"010", vlVersao109}, {"011", vlVersao110}, {" 11 ", vlVersao110},
    };
    for (const auto& [texto, versao] : aceitas)
        EXPECT_EQ(TUtil::GetCodigoVersao(QLatin1String(texto)), versao) << texto;
    for (const char* texto : {"012", "12", "017", "000", "-1", ""}) {
        try {
            TUtil::GetCodigoVersao(QLatin1String(texto));
            ADD_FAILURE() << texto;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), TUtil::MsgVersaoNaoGerada(QLatin1String(texto)));
        }
    }
    EXPECT_TRUE(TUtil::MsgVersaoNaoGerada("012").contains("\"001\" a \"011\""));

    mes();
    for (const char* texto : {"012", ""}) {
        SCOPED_TRACE(texto);
        TVorqSPEDFiscal sped;
        TOpcoesBloco0 opcoes;
        opcoes.VersaoLayout = QLatin1String(texto);
        EXPECT_THROW(GerarBloco0(sped, marco(), opcoes), std::invalid_argument);
        EXPECT_TRUE(sped.Bloco_0().Registro0000()->NOME.isEmpty());
    }
}

} // namespace geracao_bloco0_test
