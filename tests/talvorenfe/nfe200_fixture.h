/*
 * Supplies the sample input for the NF-e tests and a helper that cuts a range of lines out of the
 * generated XML. Values are addressed by slot number in string lists: Slots makes an empty list,
 * ItemExemplo fills one item, and EntradaExemplo builds its three items from that and adds the
 * other groups. Everything is returned by value, so a test can overwrite slots in its own copy
 * without affecting another test.
 */
#pragma once
// A whole NF-e as the host passes it: an issuer, a recipient with delivery place, two goods items
// (ICMS 00 with IPI, and simplified regime 101) and one service item, transport with volumes,
// billing with two instalments and additional information.
#include "talvorenfe/nfe200.h"

namespace tv {

inline QStringList Slots(int n) { return QStringList(n, QString()); }

inline QStringList ItemExemplo()
{
    // Tests assign slots up to 82 by index, so SlotsItem has to be at least 83.
    QStringList it = Slots(SlotsItem);
    it[0] = "P-001";
    it[1] = "7891234567895";
    // The quote, ampersand and angle brackets need escaping in XML, and the accented and fraction
    // characters need correct encoding.
    it[2] = "Parafuso sextavado ½\" & porca <inox>";
    it[3] = "7318.15.00";
    it[5] = "5.102";
    it[6] = "peça";
    it[7] = "10";
    // Decimal commas and points are mixed on purpose across the slots, as both must be accepted.
    it[8] = "1,5";
    it[9] = "15";
    it[10] = "7891234567895";
    it[11] = "un";
    it[12] = "10";
    it[13] = "1.5";
    it[14] = "2,00";
    it[17] = "0";
    it[18] = "00";
    it[19] = "3";
    it[20] = "15";
    it[21] = "18";
    // The tax values agree with base 15: 18% gives 2.7, IPI at 10% gives 1.5, 1.65% gives 0.2475,
    // rounded to 0.25, and 7.6% gives 1.14.
    it[22] = "2.7";
    it[23] = "50";
    it[24] = "15";
    it[25] = "10";
    it[26] = "1.5";
    it[31] = "01";
    it[32] = "15";
    it[33] = "1.65";
    it[34] = "0.25";
    it[35] = "01";
    it[36] = "15";
    it[37] = "7.6";
    it[38] = "1.14";
    it[53] = "Lote A";
    it[76] = "1";
    it[77] = "validade 12 meses";
    return it;
}

inline EntradaNFe EntradaExemplo()
{
    EntradaNFe e;
    e.ide = Slots(SlotsIde);
    e.ide[1] = "87654321";
    e.ide[2] = "Venda de mercadoria";
    e.ide[3] = "0";
    e.ide[4] = "55";
    e.ide[5] = "1";
    e.ide[6] = "1234";
    e.ide[7] = "2011-05-17";
    e.ide[8] = "2011-05-18";
    e.ide[9] = "1";
    e.ide[10] = "3106200";
    e.ide[11] = "1";
    e.ide[12] = "1";
    e.ide[14] = "08:30:00";

    e.emitente = Slots(SlotsEmit);
    e.emitente[0] = "Ferragens Três Irmãos Ltda.";
    e.emitente[1] = "Três Irmãos & Cia";
    e.emitente[2] = "Rua São José";
    e.emitente[3] = "";
    e.emitente[5] = "Centro";
    e.emitente[6] = "3106200";
    e.emitente[7] = "Belo Horizonte";
    e.emitente[8] = "30.110-000";
    e.emitente[9] = "+55 (31) 3222-0000";
    e.emitente[10] = "062.307.904/0081";
    e.emitente[14] = "3";

    e.dest = Slots(SlotsDest);
    e.dest[0] = "123.456.789-09";
    e.dest[1] = "José da Silva";
    e.dest[2] = "Av. Brasil";
    e.dest[3] = "1500";
    e.dest[4] = "  ";
    e.dest[5] = "Funcionários";
    e.dest[6] = "3106200";
    e.dest[7] = "Belo Horizonte";
    e.dest[8] = "MG";
    e.dest[9] = "30140-000";
    e.dest[10] = "1058";
    e.dest[11] = "BRASIL";
    e.dest[13] = "ISENTO";
    e.dest[20] = "jose@exemplo.com.br";
    // From here the slots describe the delivery place, in another municipality than the
    // recipient's.
    e.dest[29] = "11.222.333/0001-81";
    e.dest[30] = "Rua do Depósito";
    e.dest[31] = "";
    e.dest[33] = "Industrial";
    e.dest[34] = "3118601";
    e.dest[35] = "Contagem";
    e.dest[36] = "MG";

    QStringList sn = ItemExemplo();
    sn[0] = "P-002";
    sn[1] = "123";
    sn[2] = "Arruela";
    sn[18] = "101";
    // An empty CST with "0" as rate and value keeps the IPI group out of this item.
    sn[23] = "";
    sn[25] = "0";
    sn[26] = "0";
    sn[31] = "07";
    sn[35] = "99";
    sn[53] = "";
    sn[80] = "1.25";
    // 1.25% of 15 is 0.1875, rounded to 0.19.
    sn[81] = "0.19";
    QStringList servico = ItemExemplo();
    servico[0] = "S-01";
    servico[2] = "Montagem";
    // These slots turn the copy into a service item: base 100 at 5% gives 5. The goods taxes
    // inherited from the example stay filled in.
    servico[39] = "100";
    servico[40] = "5";
    servico[41] = "5";
    servico[42] = "3106200";
    servico[43] = "14.01";
    servico[70] = "N";
    servico[53] = "";
    e.itens = {ItemExemplo(), sn, servico};

    e.total = Slots(SlotsTotal);
    for (int i = 0; i < 14; ++i)
        e.total[i] = "0";
    e.total[0] = "15";
    e.total[1] = "2,7";
    e.total[4] = "30";
    // 30 for the two goods items, 100 for the service and 1.5 of IPI.
    e.total[13] = "131.5";
    e.total[14] = "100";
    e.total[15] = "100";
    e.total[16] = "5";

    e.transp = Slots(SlotsTransp);
    e.transp[0] = "";
    e.transp[1] = "11.222.333/0001-81";
    e.transp[2] = "Transportes Rápidos";
    e.transp[3] = "";
    e.transp[4] = "Rua A, 10";
    e.transp[5] = "Betim";
    e.transp[6] = "MG";
    e.transp[7] = "ABC-1234";
    e.transp[8] = "MG";
    // Volume data comes as parallel lists with ";" after each value, so a decimal comma can appear
    // inside one. Position n belongs to volume n; "caixa;" has a value for the first volume only.
    e.transp[9] = "2;3;";
    e.transp[10] = "caixa;";
    e.transp[13] = "10,5;20;";
    e.transp[14] = "11;21,25;";

    e.cobr = Slots(SlotsCobr);
    e.cobr[0] = "1234";
    e.cobr[1] = "131.5";
    e.cobr[2] = "131.5";
    e.cobr[3] = "1234/1;1234/2;";
    e.cobr[4] = "2011-06-17;2011-07-17;";
    // Two instalments of 65.75 add up to the 131.5 billed, one written with a point and one with a
    // comma.
    e.cobr[5] = "65.75;65,75;";

    e.infAdic = Slots(SlotsInfAdic);
    e.infAdic[0] = "  ";
    e.infAdic[1] = "Pedido 55";
    e.infAdic[2] = "entrega à tarde";
    return e;
}

} // namespace tv

namespace tv {
// The lines from the first one equal to `inicio` (after its indent) to the next one equal to
// `fim`, both included, with their indents.
inline QStringList Trecho(const QString& xml, const QString& inicio, const QString& fim)
{
    QStringList saida;
    bool dentro = false;
    for (const QString& l : xml.split(QStringLiteral("\r\n"))) {
        if (!dentro && l.trimmed() == inicio)
            dentro = true;
        if (dentro) {
            saida << l;
            // The size check keeps the first line from ending the range when both markers are the
            // same. If the end marker never comes, the rest of the document is returned; if the
            // start is missing, the list is empty.
            if (saida.size() > 1 && l.trimmed() == fim)
                break;
        }
    }
    return saida;
}
} // namespace tv
