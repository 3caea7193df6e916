#pragma once
// The event report (cancellation, correction letter, other events) and the number-voiding
// report: their texts, computed from the event or voiding answer and, for events, the note.
#include <QString>

#include <memory>

class TNFe;

namespace zel::report {
class Relatorio;
}

namespace vorq {

struct TInfEventoCollectionItem;
class TinutNFe;

struct TDANFeEventoTextos {
    QString Titulo = QStringLiteral("NOME DO EVENTO");
    QString Modelo, Serie, Numero, MesAno, Chave, CodigoBarras;
    QString Orgao, Ambiente, DataHoraEvento, Evento, DescEvento, Sequencia, Versao;
    QString Status, Protocolo, DataHoraRegistro;
    bool JustificativaVisivel = true, CondUsoVisivel = true, CorrecaoVisivel = true;
    QString Justificativa, CondUso, Correcao;
    bool ComNota = false;
    QString EmitNome, EmitCNPJ, EmitEndereco, EmitBairro, EmitCEP, EmitCidade, EmitFone, EmitUF, EmitIE;
    QString DestNome, DestCNPJ, DestEndereco, DestBairro, DestCEP, DestCidade, DestFone, DestUF, DestIE;
    QString Sistema, Usuario;
    bool SistemaVisivel = false, UsuarioVisivel = false;
    // The band the watermark is placed by: the correction of a correction letter, the recipient
    // of a cancellation; other events keep the watermark where the layout has it.
    enum class ReferenciaMarca { Desenho, Correcao, Destinatario } Marca = ReferenciaMarca::Desenho;
};

// NFe null: the event prints without the emitter and recipient blocks.
TDANFeEventoTextos TextosEvento(const TInfEventoCollectionItem& Evento, const TNFe* NFe, const QString& Sistema,
                                const QString& Usuario);

struct TDANFeInutilizacaoTextos {
    QString Orgao, Ambiente, Ano, Modelo, Serie, Numeracao, Status, Protocolo, Justificativa;
    QString Rodape;
    QString DataHoraImpressao; // when the texts were made, printed after its footer caption
};

// LinhaCredito: the footer when neither system nor user name is given.
TDANFeInutilizacaoTextos TextosInutilizacao(const TinutNFe& Inut, const QString& Sistema, const QString& Usuario,
                                            const QString& LinhaCredito);

// Layout options the two reports share.
struct TDANFeEventoOpcoes {
    QString Logo;
    int NomeFonte = 0; // TNomeFonte
    bool Negrito = false;
    double MargemSuperior = 0.7, MargemInferior = 0.7, MargemEsquerda = 0.7, MargemDireita = 0.7;
    QString MarcaDagua; // picture drawn behind the event report (none when empty or missing)
};

std::unique_ptr<zel::report::Relatorio> MontarRelatorioEvento(const TDANFeEventoTextos& t,
                                                              const TDANFeEventoOpcoes& o);
std::unique_ptr<zel::report::Relatorio> MontarRelatorioInutilizacao(const TDANFeInutilizacaoTextos& t);

} // namespace vorq
