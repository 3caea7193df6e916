// Fuzz target: the NF-e TXT reader on random bytes and on a valid 3.10 file with the input
// spliced into one of its lines. Bad input must end in EVorqDFeException with a message, never
// in a crash, a hang or any other exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader_txt.h"

namespace {

const char* const MODELO =
    "NOTA FISCAL|1\r\n"
    "A|3.10|NFe35230511222333000181550010000012341334763256\r\n"
    "B|35|33476325|VENDA|1|55|1|1234|2023-05-10T14:30:00-03:00||1|1|3550308|1|1|6|1|1|0|1|0|zelmora||\r\n"
    "BA02|35230511222333000181550010000012341334763256\r\n"
    "BA10|35|2301|1|04|0|1|\r\nBA13|11222333000181\r\n"
    "C|EMITENTE|FANT|110042490114|||||3\r\nC02|11222333000181\r\n"
    "C05|RUA|1||CENTRO|3550308|SAO PAULO|SP|1001000|1058|BRASIL|\r\n"
    "E|CLIENTE &amp; CIA|9||||a@b.com\r\nE03|11144477735\r\n"
    "H|1|\r\n"
    "I|1|SEM GTIN|PROD|61091000||5102|UN|2.0000|50.0000000000|100.00|SEM GTIN|UN|2.0000|50.0000000000|||||1|||\r\n"
    "I18|123|2023-04-01|SANTOS|SP|2023-04-02|1|0,5|1|||EXP\r\nI25|1|1|FAB|||\r\n"
    "I50|1\r\nI52|2|3|1.5\r\nM|12.34\r\nN|\r\nN10c|0|101|1.5|1.50\r\n"
    "O|||||999\r\nO07|50|1.00\r\nO10|100.00|1.0000|\r\nQ|\r\nQ02|01|100.00|1.6500|1.65\r\n"
    "S|\r\nS02|01|100.00|7.6000|7.60\r\nU|1|2|3|3550308|0101|||||||||||\r\n"
    "W|\r\nW02|200.00|36.00|0.00|0.00|0.00|200.00|0.00|0.00|0.00|0.00|0.00|0.00|3.30|15.20|0.00|200.00|24.68\r\n"
    "X|0\r\nX03|TRANSP||RUA|SP|SP\r\nX04|11444777000161\r\nX11|1|1|1|1|5352|3550308\r\n"
    "X22|ABC1234|SP||V|B\r\nX26|2|CAIXA|||10.500|11.000\r\nX33|L001\r\n"
    "Y|\r\nY02|1234|200.00||200.00\r\nY07|001|2023-06-10|100.00\r\nYA|15|200.00|1||01|\r\n"
    "Z||PEDIDO 55\r\nZ04|Vendedor|JOAO\r\nZC|2023|05/2023|1|2|3|4|5|6\r\nZC04|1|1\r\nZC10|D|1\r\n";

void Ler(const QByteArray& dados)
{
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    try {
        leitor.CarregarConteudo(dados);
        leitor.LerTxt();
        leitor.LerTxt(); // a second read of the same lines is refused, never read twice
    } catch (const vorq::EVorqDFeException& e) {
        if (e.Message().isEmpty())
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray entrada(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (size > 2 && data[0] % 2 == 0) {
        QByteArray texto(MODELO);
        const int pos = ((data[1] << 8) | data[2]) % (texto.size() + 1);
        texto.insert(pos, entrada.mid(3));
        Ler(texto);
    } else {
        Ler(entrada);
    }
    return 0;
}
