/*
 * Checks the XML written for a single item: which tax group is chosen, which elements it holds, in
 * what order, and how values are formatted or left out. Tests take the example item, override some
 * slots through Item, and let ComItem generate a whole note and read it back from disk. Trecho
 * then cuts out the group under test, and the comparison covers indents and line order too. Larger
 * tests are tables of named cases, and the name is printed when a case fails.
 */
#include "talvorenfe/nfe200.h"

#include "tests/talvorenfe/configuracao_ambiente.h"
#include "tests/talvorenfe/nfe200_fixture.h"

using namespace tv;

// Inherits the test folder and file helpers of AmbienteTalvore, which ComItem needs to find the
// generated document.
class Nfe200ItensTest : public AmbienteTalvore {
protected:
    // The document of one note whose only item is `item`.
    QString ComItem(const QStringList& item)
    {
        // The rest of the note stays as in the example, so totals and other groups are still
        // present in the returned text. A search for an item's element must allow for that.
        EntradaNFe e = EntradaExemplo();
        e.itens = {item};
        const QString id = GerarNFe(e, false);
        // EXPECT is used because ASSERT macros only work in functions returning void. On a failure
        // the returned text is printed in place of the id.
        EXPECT_TRUE(id.startsWith("NFe")) << id.toStdString();
        return QString::fromUtf8(le(arquivo("nfe/arquivos/" + id + ".xml")));
    }
};

namespace {

// Overrides slots of the example item; slots not listed keep its values, so a case that needs an
// empty slot must say so with "". The strings are read as UTF-8 and copied, and a slot listed
// twice keeps the last value.
QStringList Item(std::initializer_list<std::pair<int, const char*>> valores)
{
    QStringList it = ItemExemplo();
    for (const auto& [slot, v] : valores)
        it[slot] = QString::fromUtf8(v);
    return it;
}

// Element lines "<n>v</n>" with an indent.
QString L(int recuo, const QString& texto) { return QString(recuo, ' ') + texto; }

} // namespace

TEST_F(Nfe200ItensTest, GrupoDeICMSEscolhidoPeloCST)
{
    // Slots: 17 orig, 19 modBC, 20 vBC, 21 pICMS, 22 vICMS, 46 modBCST, 47 pMVAST, 48 pRedBCST,
    // 49 vBCST, 50 pICMSST, 51 vICMSST, 52 pRedBC, 80 pCredSN, 81 vCredICMSSN.
    const QStringList base = Item({{17, "1"}, {19, "3"}, {20, "100"}, {21, "18"}, {22, "18"}, {46, "4"}, {47, "40"},
                                   {48, "10"}, {49, "140"}, {50, "18"}, {51, "7.2"}, {52, "20"}, {80, "2"}, {81, "0.3"}});
    // Copies the shared base, sets slot 18, the code that selects the group, and then applies the
    // extras, which therefore win over the base. Because the base fills the slots of all groups, a
    // case also proves that a group leaves out values that do not belong to it.
    auto com = [&](const char* cst, std::initializer_list<std::pair<int, const char*>> mais = {}) {
        QStringList it = base;
        it[18] = QString::fromLatin1(cst);
        for (const auto& [slot, v] : mais)
            it[slot] = QString::fromUtf8(v);
        return it;
    };
    struct Caso { const char* nome; QStringList item; QStringList linhas; };
    // Expected elements for the base values, with two decimals. The numbers fit together: 100 plus
    // 40% is 140, 18% of that is 25.20, and less the 18.00 already due it leaves 7.20 as vICMSST.
    const QString o = "<orig>1</orig>", bc = "<modBC>3</modBC>", vbc = "<vBC>100.00</vBC>", p = "<pICMS>18.00</pICMS>",
                  v = "<vICMS>18.00</vICMS>", mst = "<modBCST>4</modBCST>", mva = "<pMVAST>40.00</pMVAST>",
                  rst = "<pRedBCST>10.00</pRedBCST>", bst = "<vBCST>140.00</vBCST>", pst = "<pICMSST>18.00</pICMSST>",
                  vst = "<vICMSST>7.20</vICMSST>", red = "<pRedBC>20.00</pRedBC>", cred = "<pCredSN>2.00</pCredSN>",
                  vcred = "<vCredICMSSN>0.30</vCredICMSSN>";
    // Wraps the elements in the group's tag at indent 6 inside ICMS at indent 5. The element
    // indent is a parameter because the CST groups here use 7 and the CSOSN groups 8.
    auto G = [](const QString& nome, int recuo, const QStringList& els) {
        QStringList l{L(5, "<ICMS>"), L(6, "<" + nome + ">")};
        for (const QString& e : els)
            l << L(recuo, e);
        return l << L(6, "</" + nome + ">") << L(5, "</ICMS>");
    };
    // Several codes share a group: 41 and 50 go into ICMS40, 400 into ICMSSN102 and 203 into
    // ICMSSN202. The last one mixes indents 8 and 7, so its lines are spelled out instead of using
    // G. Zero handling differs by group: with "0", code 10 drops pMVAST while code 30 writes 0.00;
    // code 90 also drops "0.00", a blank and "-1". In 900 pRedBC follows vBC, while in 90 it
    // precedes it. An unknown code leaves an empty ICMS element.
    const QList<Caso> casos = {
        {"00", com("00"), G("ICMS00", 7, {o, "<CST>00</CST>", bc, vbc, p, v})},
        {"10", com("10"), G("ICMS10", 7, {o, "<CST>10</CST>", bc, vbc, p, v, mst, mva, rst, bst, pst, vst})},
        {"10 sem MVA e redução (\"0\")", com("10", {{47, "0"}, {48, "0"}}), G("ICMS10", 7, {o, "<CST>10</CST>", bc, vbc, p, v, mst, bst, pst, vst})},
        {"20", com("20"), G("ICMS20", 7, {o, "<CST>20</CST>", bc, red, vbc, p, v})},
        {"30 com \"0\"", com("30", {{47, "0"}, {48, ""}}), G("ICMS30", 7, {o, "<CST>30</CST>", mst, "<pMVAST>0.00</pMVAST>", bst, pst, vst})},
        {"40", com("40"), G("ICMS40", 7, {o, "<CST>40</CST>"})},
        {"41", com("41"), G("ICMS40", 7, {o, "<CST>41</CST>"})},
        {"50", com("50"), G("ICMS40", 7, {o, "<CST>50</CST>"})},
        {"51", com("51"), G("ICMS51", 7, {o, "<CST>51</CST>", bc, red, vbc, p, v})},
        {"60", com("60"), G("ICMS60", 7, {o, "<CST>60</CST>", "<vBCSTRet>140.00</vBCSTRet>", "<vICMSSTRet>7.20</vICMSSTRet>"})},
        {"70", com("70"), G("ICMS70", 7, {o, "<CST>70</CST>", bc, red, vbc, p, v, mst, mva, rst, bst, pst, vst})},
        {"90", com("90"), G("ICMS90", 7, {o, "<CST>90</CST>", bc, red, vbc, p, v, mst, mva, rst, bst, pst, vst})},
        {"90 com zeros e brancos", com("90", {{52, "0.00"}, {47, " "}, {48, "-1"}}), G("ICMS90", 7, {o, "<CST>90</CST>", bc, vbc, p, v, mst, bst, pst, vst})},
        {"101", com("101"), G("ICMSSN101", 8, {o, "<CSOSN>101</CSOSN>", cred, vcred})},
        {"102", com("102"), G("ICMSSN102", 8, {o, "<CSOSN>102</CSOSN>"})},
        {"400", com("400"), G("ICMSSN102", 8, {o, "<CSOSN>400</CSOSN>"})},
        {"201", com("201"), G("ICMSSN201", 8, {o, "<CSOSN>201</CSOSN>", mst, mva, rst, bst, pst, vst, cred, vcred})},
        {"203", com("203"), QStringList{L(5, "<ICMS>"), L(6, "<ICMSSN202>"), L(8, o), L(8, "<CSOSN>203</CSOSN>"), L(7, mst), L(7, mva),
                                        L(7, rst), L(7, bst), L(7, pst), L(7, vst), L(6, "</ICMSSN202>"), L(5, "</ICMS>")}},
        {"500", com("500"), G("ICMSSN500", 8, {o, "<CSOSN>500</CSOSN>", "<vBCSTRet>140.00</vBCSTRet>", "<vICMSSTRet>7.20</vICMSSTRet>"})},
        {"900", com("900"), G("ICMSSN900", 8, {o, "<CSOSN>900</CSOSN>", bc, vbc, red, p, v, mst, mva, rst, bst, pst, vst, cred, vcred})},
        {"99 fora da tabela", com("99"), QStringList{L(5, "<ICMS>"), L(5, "</ICMS>")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Trecho(ComItem(c.item), "<ICMS>", "</ICMS>"), c.linhas) << c.nome;
}

TEST_F(Nfe200ItensTest, IpiIiPisECofins)
{
    struct Caso { const char* nome; QStringList item; const char* inicio; const char* fim; QStringList linhas; };
    // These five lines open the IPI group in each IPI case, with the same fixed values whatever
    // the item holds.
    const QStringList fixas = {L(6, "<clEnq>0</clEnq>"), L(6, "<CNPJProd>00000000000000</CNPJProd>"), L(6, "<cSelo>0</cSelo>"),
                               L(6, "<qSelo>0</qSelo>"), L(6, "<cEnq>0</cEnq>")};
    // By rate, IPI shows base and percentage; by unit, it shows quantity and unit value with four
    // decimals, 2 x 1.5 = 3.00. PIS and COFINS by quantity take the amount from slot 7 and the
    // rate from slots 45 and 44: 3 x 0.1234 = 0.3702, given as 0.37. PIS code 98 lands in PISNT
    // and only 99 of the two in PISOutr.
    const QList<Caso> casos = {
        {"IPI por alíquota", Item({{23, "50"}, {24, "100"}, {25, "10"}, {26, "10"}}), "<IPI>", "</IPI>",
         QStringList{L(5, "<IPI>")} + fixas + QStringList{L(7, "<IPITrib>"), L(8, "<CST>50</CST>"), L(8, "<vBC>100.00</vBC>"),
                                                          L(8, "<pIPI>10.00</pIPI>"), L(8, "<vIPI>10.00</vIPI>"), L(7, "</IPITrib>"), L(5, "</IPI>")}},
        {"IPI por unidade", Item({{23, "99"}, {25, "0"}, {26, "3"}, {78, "2"}, {79, "1,5"}}), "<IPI>", "</IPI>",
         QStringList{L(5, "<IPI>")} + fixas + QStringList{L(7, "<IPITrib>"), L(8, "<CST>99</CST>"), L(8, "<qUnid>2.0000</qUnid>"),
                                                          L(8, "<vUnid>1.5000</vUnid>"), L(8, "<vIPI>3.00</vIPI>"), L(7, "</IPITrib>"), L(5, "</IPI>")}},
        {"IPI não tributado", Item({{23, "53"}, {25, "0.00"}, {26, "0.00"}}), "<IPI>", "</IPI>",
         QStringList{L(5, "<IPI>")} + fixas + QStringList{L(7, "<IPINT>"), L(8, "<CST>53</CST>"), L(7, "</IPINT>"), L(5, "</IPI>")}},
        {"II", Item({{27, "100"}, {28, "5"}, {29, "60"}, {30, "1"}}), "<II>", "</II>",
         {L(5, "<II>"), L(6, "<vBC>100.00</vBC>"), L(6, "<vDespAdu>5.00</vDespAdu>"), L(6, "<vII>60.00</vII>"), L(6, "<vIOF>1.00</vIOF>"), L(5, "</II>")}},
        {"PIS por quantidade", Item({{31, "03"}, {7, "3"}, {45, "0,1234"}, {34, "0.37"}}), "<PIS>", "</PIS>",
         {L(5, "<PIS>"), L(6, "<PISQtde>"), L(7, "<CST>03</CST>"), L(7, "<qBCProd>3.0000</qBCProd>"), L(7, "<vAliqProd>0.1234</vAliqProd>"),
          L(7, "<vPIS>0.37</vPIS>"), L(6, "</PISQtde>"), L(5, "</PIS>")}},
        {"PIS outras", Item({{31, "98"}}), "<PIS>", "</PIS>",
         {L(5, "<PIS>"), L(6, "<PISNT>"), L(7, "<CST>98</CST>"), L(6, "</PISNT>"), L(5, "</PIS>")}},
        {"PIS 99", Item({{31, "99"}}), "<PIS>", "</PIS>",
         {L(5, "<PIS>"), L(6, "<PISOutr>"), L(7, "<CST>99</CST>"), L(7, "<vBC>15.00</vBC>"), L(7, "<pPIS>1.65</pPIS>"), L(7, "<vPIS>0.25</vPIS>"),
          L(6, "</PISOutr>"), L(5, "</PIS>")}},
        {"PISST", Item({{54, "10"}, {55, "1.65"}, {56, "0.17"}}), "<PISST>", "</PISST>",
         {L(5, "<PISST>"), L(6, "<vBC>10.00</vBC>"), L(6, "<pPIS>1.65</pPIS>"), L(6, "<vPIS>0.17</vPIS>"), L(5, "</PISST>")}},
        {"COFINS por quantidade", Item({{35, "03"}, {7, "2"}, {44, "0.5"}, {38, "1"}}), "<COFINS>", "</COFINS>",
         {L(5, "<COFINS>"), L(6, "<COFINSQtde>"), L(7, "<CST>03</CST>"), L(7, "<qBCProd>2.0000</qBCProd>"), L(7, "<vAliqProd>0.5000</vAliqProd>"),
          L(7, "<vCOFINS>1.00</vCOFINS>"), L(6, "</COFINSQtde>"), L(5, "</COFINS>")}},
        {"COFINSST", Item({{57, "10"}, {58, "7.6"}, {59, "0.76"}}), "<COFINSST>", "</COFINSST>",
         {L(5, "<COFINSST>"), L(6, "<vBC>10.00</vBC>"), L(6, "<pCOFINS>7.60</pCOFINS>"), L(6, "<vCOFINS>0.76</vCOFINS>"), L(5, "</COFINSST>")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Trecho(ComItem(c.item), c.inicio, c.fim), c.linhas) << c.nome;

    // Groups left out.
    struct Fora { const char* nome; QStringList item; const char* tag; };
    // The example item has IPI filled in, so these cases must switch it off. One empty side is
    // enough, even with "3" in the other. By contrast, code 53 with "0.00" on both sides, in the
    // table above, still produces a group.
    const QList<Fora> fora = {
        {"IPI com \"0\" e \"0\"", Item({{25, "0"}, {26, "0"}}), "<IPI>"},
        {"IPI com um lado vazio", Item({{25, ""}, {26, "3"}}), "<IPI>"},
        {"II \"0\"", Item({{29, "0"}}), "<II>"},
        {"PISST vazio", Item({{56, ""}}), "<PISST>"},
        {"COFINSST \"0\"", Item({{59, "0"}}), "<COFINSST>"},
    };
    // The whole document can be searched because the tags include both brackets: "<II>" does not
    // match an element such as "<vII>".
    for (const Fora& f : fora)
        EXPECT_FALSE(ComItem(f.item).contains(f.tag)) << f.nome;
}

TEST_F(Nfe200ItensTest, ItemDeServicoSoComISSQNPisECofins)
{
    // Slot 29 would bring in the II group on a goods item, and the example's IPI and ICMS slots
    // are still filled. Their absence below therefore comes from the item being a service.
    const QString xml = ComItem(Item({{43, "14.01"}, {39, "100"}, {40, "5"}, {41, "5"}, {42, "3106200"}, {70, "N"}, {29, "10"}}));
    const QStringList imposto = Trecho(xml, "<imposto>", "</imposto>");
    // The first nine lines are the opening tag and the complete ISSQN group, with 5% of 100 giving
    // 5.00. PIS must follow at index 9 with nothing in between.
    EXPECT_EQ(imposto.mid(0, 9), (QStringList{L(4, "<imposto>"), L(5, "<ISSQN>"), L(6, "<vBC>100.00</vBC>"), L(6, "<vAliq>5.00</vAliq>"),
                                              L(6, "<vISSQN>5.00</vISSQN>"), L(6, "<cMunFG>3106200</cMunFG>"),
                                              L(6, "<cListServ>14.01</cListServ>"), L(6, "<cSitTrib>N</cSitTrib>"), L(5, "</ISSQN>")}));
    EXPECT_EQ(imposto[9], L(5, "<PIS>"));
    EXPECT_TRUE(imposto.contains(L(5, "<COFINS>")));
    for (const char* fora : {"<ICMS>", "<IPI>", "<II>"})
        EXPECT_FALSE(xml.contains(fora)) << fora;
}

TEST_F(Nfe200ItensTest, ProdutoComCodigosDeBarrasAcessoriosEDetalhes)
{
    struct Caso { const char* nome; QStringList item; QStringList presentes; QStringList ausentes; };
    // Ten values, each closed by ";", leaving the remaining vehicle elements without data.
    const QString veiculo10 = "1;CHASSI9;01;Prata;100;1600;1200;1300;S1;16;";
    // Strings joined with CRLF prove that elements are adjacent and in order, not just present.
    // Bar codes of 8, 13 and 14 digits pass, while 3 or 9 digits leave an empty element. Freight
    // of 0,001 rounds to zero and disappears, as does the negative discount. Descriptions stop at
    // 120 characters and units at 6, so "caixa grande" becomes "caixa " with its space, but "kg/m"
    // becomes KGM. In "A;B" the unterminated B is lost. Item copies its strings before the
    // temporary toUtf8 buffers end.
    const QList<Caso> casos = {
        {"EAN de 13", Item({{1, "1234567890123"}}), {L(5, "<cEAN>1234567890123</cEAN>")}, {}},
        {"EAN de 3", Item({{1, "123"}, {10, "123456789"}}), {L(5, "<cEAN></cEAN>"), L(5, "<cEANTrib></cEANTrib>")}, {}},
        {"EAN de 8, 12 e 14", Item({{1, "12345678"}, {10, "12345678901234"}}), {L(5, "<cEAN>12345678</cEAN>"), L(5, "<cEANTrib>12345678901234</cEANTrib>")}, {}},
        {"frete que arredonda a zero", Item({{14, "0,001"}, {15, "1"}, {16, "-2"}}), {L(5, "<vSeg>1.00</vSeg>")}, {"<vFrete>", "<vDesc>"}},
        {"descrição longa e unidade", Item({{2, QString(130, 'd').toUtf8().constData()}, {6, "caixa grande"}, {11, "kg/m"}}),
         {L(5, "<xProd>" + QString(120, 'd') + "</xProd>"), L(5, "<uCom>caixa </uCom>"), L(5, "<uTrib>KGM</uTrib>")}, {}},
        {"EXTIPI", Item({{4, "01"}}), {L(5, "<NCM>73181500</NCM>") + "\r\n" + L(5, "<EXTIPI>01</EXTIPI>") + "\r\n" + L(5, "<CFOP>5102</CFOP>")}, {}},
        {"infAdProd só com a segunda parte", Item({{53, ""}, {77, "segunda"}}), {}, {"<infAdProd>"}},
        {"infAdProd só com a primeira", Item({{53, "primeira"}, {77, ""}}), {L(3, "<infAdProd>primeira</infAdProd>") + "\r\n" + L(3, "</det>")}, {}},
        {"importação", Item({{60, "DI-1"}, {61, "2011-01-02"}, {62, "Santos"}, {63, "SP"}, {64, "2011-01-03"}, {65, "EXP"}, {66, "1"}, {67, "2"}, {68, "FAB"}}),
         {L(1, "<indTot>1</indTot>") + "\r\n" + L(4, "<DI>") + "\r\n" + L(5, "<nDI>DI-1</nDI>") + "\r\n" + L(5, "<dDI>2011-01-02</dDI>") + "\r\n"
              + L(5, "<xLocDesemb>Santos</xLocDesemb>") + "\r\n" + L(5, "<UFDesemb>SP</UFDesemb>") + "\r\n" + L(5, "<dDesemb>2011-01-03</dDesemb>")
              + "\r\n" + L(5, "<cExportador>EXP</cExportador>") + "\r\n" + L(6, "<adi>") + "\r\n" + L(7, "<nAdicao>1</nAdicao>") + "\r\n"
              + L(7, "<nSeqAdic>2</nSeqAdic>") + "\r\n" + L(7, "<cFabricante>FAB</cFabricante>") + "\r\n" + L(6, "</adi>") + "\r\n" + L(4, "</DI>")},
         {"<vDescDI>"}},
        {"medicamento", Item({{71, "L123"}, {72, "5"}, {73, "2011-01-01"}, {74, "2013-01-01"}, {75, "9,9"}}),
         {L(4, "<med>") + "\r\n" + L(6, "<nLote>L123</nLote>") + "\r\n" + L(6, "<qLote>5.000</qLote>") + "\r\n" + L(6, "<dFab>2011-01-01</dFab>")
              + "\r\n" + L(6, "<dVal>2013-01-01</dVal>") + "\r\n" + L(6, "<vPMC>9.90</vPMC>") + "\r\n" + L(4, "</med>") + "\r\n" + L(4, "</prod>")},
         {}},
        {"veículo com 10 valores", Item({{82, veiculo10.toUtf8().constData()}, {71, "L1"}}),
         {L(6, "<tpOp>1</tpOp>") + "\r\n" + L(6, "<chassi>CHASSI9</chassi>"), L(6, "<tpComb>16</tpComb>") + "\r\n" + L(6, "<nMotor></nMotor>"),
          L(6, "<tpRest></tpRest>") + "\r\n" + L(4, "</veicProd>")},
         {"<med>"}},
        {"veículo com o último valor sem \";\"", Item({{82, "A;B"}}),
         {L(6, "<tpOp>A</tpOp>") + "\r\n" + L(6, "<chassi></chassi>")}, {"B<"}},
    };
    for (const Caso& c : casos) {
        const QString xml = ComItem(c.item);
        for (const QString& s : c.presentes)
            EXPECT_TRUE(xml.contains(s)) << c.nome << ": falta " << s.toStdString();
        // Absent from the item (the totals have elements of the same names).
        const QString det = Trecho(xml, "<det nItem=\"1\">", "</det>").join("\r\n");
        // An empty range would let each absence check below pass without testing anything.
        ASSERT_FALSE(det.isEmpty()) << c.nome;
        for (const QString& s : c.ausentes)
            EXPECT_FALSE(det.contains(s)) << c.nome << ": sobra " << s.toStdString();
    }
    const QStringList veic = Trecho(ComItem(Item({{82, veiculo10.toUtf8().constData()}})), "<veicProd>", "</veicProd>");
    // The opening tag, 10 filled elements, 14 empty ones and the closing tag make 26 lines.
    EXPECT_EQ(veic.size(), 26);
    // Index 0 is the opening tag and 1 to 10 hold the given values, so the empty elements run from
    // 11 to 24. The filter keeps lines with nothing between their tags.
    EXPECT_EQ(veic.mid(11, 14).filter("></").size(), 14); // the last 14 elements are empty
}

TEST_F(Nfe200ItensTest, NotaSemItens)
{
    EntradaNFe e = EntradaExemplo();
    e.itens.clear();
    const QString id = GerarNFe(e, false);
    // The id becomes part of the file name read next, so the test stops here if generation failed.
    ASSERT_TRUE(id.startsWith("NFe"));
    const QString xml = QString::fromUtf8(le(arquivo("nfe/arquivos/" + id + ".xml")));
    // The tag is left open because det carries the nItem attribute.
    EXPECT_FALSE(xml.contains("<det"));
    // With no items, the totals must follow the delivery group directly, without a blank line in
    // their place.
    EXPECT_TRUE(xml.contains("     </entrega>\r\n   <total>"));
}
